// The closing report painted: the audited ticket as PDF read back with poppler's tools, on
// the roll's width and as long as its text, a day longer than the longest page over several
// pages, the preview over the window that asked for it, printed by Ctrl+P and printed from it
// to a PDF file under the name it proposes, on the roll's page whatever page its print dialog
// chose, and the whole run on real peers: a private CUPS spooler as the default printer and
// an SMTP server on loopback (aiosmtpd) receiving the finished day's PDF.
#include "app/ui/cash/closing_report_printer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "app/core/cash/closing_report_command.h"
#include "app/core/cash/tests/closing_day.h"
#include "app/ui/tests/on_the_roll.h"
#include "app/ui/tests/pdf_text.h"
#include "app/ui/tests/preview_print_to_file.h"
#include "app/ui/tests/when_modal.h"
#include "testsupport/cups_server.h"
#include "testsupport/fake_timing.h"
#include "testsupport/smtp_sink.h"
#include "testsupport/tcp_listener.h"
#include "util/files.h"

namespace {

using Strings = std::vector<std::string>;

constexpr int kPrintWaitMs = 20000;

// Whether `text` holds every one of `expected` in this order; names the first one missing.
::testing::AssertionResult InOrder(const std::string& text, const Strings& expected) {
  std::size_t at = 0;
  for (const std::string& piece : expected) {
    const std::size_t found = text.find(piece, at);
    if (found == std::string::npos) return ::testing::AssertionFailure() << "\"" << piece << "\" missing\n" << text;
    at = found + piece.size();
  }
  return ::testing::AssertionSuccess();
}

// Closes the print preview once it is the active modal window, keeping its title.
void ClosePreviewWhenShown(QString& title, int attemptsLeft = 500) {
  QTimer::singleShot(10, [&title, attemptsLeft] {
    if (auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
      title = preview->windowTitle() + " over " + preview->parentWidget()->objectName();
      preview->reject();
    } else if (attemptsLeft > 0) {
      ClosePreviewWhenShown(title, attemptsLeft - 1);
    }
  });
}

// Once the print preview is up, prints it to a PDF file in `folder` under the name its
// print dialog proposes (the document name with ".pdf"), keeps that name, and closes it.
void PrintPreviewToProposedFile(const std::string& folder, QString& name, int attemptsLeft = 500) {
  QTimer::singleShot(10, [&folder, &name, attemptsLeft] {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    if (!preview) {
      if (attemptsLeft > 0) PrintPreviewToProposedFile(folder, name, attemptsLeft - 1);
      return;
    }
    QPrinter* destino = preview->printer();
    name = destino->docName() + ".pdf";
    destino->setOutputFormat(QPrinter::PdfFormat);
    destino->setOutputFileName(QString::fromStdString(util::JoinPath(folder, name.toStdString())));
    preview->findChild<QPrintPreviewWidget*>()->print();
    preview->reject();
  });
}

class ClosingReportPrinterTest : public ClosingDayFixture {
 protected:
  ClosingReportPrinterTest() {
    SetNow(At(15, 3, 5));
    RecordDay();
  }

  app::ClosingReport Report(const char* modelo) {
    return app::MontarFechamento(connection, operador, At(14, 0), app::CashSettings{true, modelo});
  }

  app::DialogParent janela;
  app::QtClosingReportPrinter printer{janela};
};

TEST_F(ClosingReportPrinterTest, TheAuditedTicketAsPdfHasEveryListAndFigureInOrder) {
  Declare(At(15, 2), "[50,00]", "150");
  Declare(At(15, 2), "CREDITO", "60");
  const std::string file = shop.File("fechamento.pdf");
  printer.SalvarPdf(Report("MODELO 7"), file);

  const std::string text = pdftest::Text(file);
  EXPECT_TRUE(InOrder(text, {"MERCADINHO BOA VISTA", "Movimento do Caixa", "Operador: CAIXA1", "Dia: 14/03/2026"}));
  EXPECT_TRUE(
      InOrder(text, {"Data", "Descrição", "Suprimento", "Sangria", "Saldo", "14/03 09:00", "SUPRIMENTO", "50,00",
                     "0,00", "150,00", "15/03 02:30", "SANGRIA", "0,00", "30,00", "120,00", "FINAL EXPEDIENTE"}));
  EXPECT_TRUE(
      InOrder(text, {"Vendas com Desconto", "Vlr Desconto", "Total Venda", "Pedido", "5,00", "120,00", "7001"}));
  EXPECT_TRUE(InOrder(text, {"Itens com Desconto", "7001 - CAFE ESPECIAL", "% Desc 10,00", "Vlr Desc 4,00",
                             "Total Item 36,00", "2,000"}));
  EXPECT_TRUE(InOrder(
      text, {"Itens Retirados", "Produto", "Qtd", "Valor", "Venda", "PRODUTO ZERO DOZE", "3,000", "3,00", "7001"}));
  EXPECT_TRUE(InOrder(text, {"Forma Pagamento", "Operado", "Auditado", "CREDITO", "60,00", "60,00", "DINHEIRO",
                             "200,00", "0,00", "[50,00]", "0,00", "150,00"}));
  EXPECT_TRUE(InOrder(
      text, {"TOTAL OPERADO:",      "260,00", "TOTAL AUDITADO:",      "210,00", "DIFERENÇA:",          "50,00",
             "INICIO CAIXA:",       "100,00", "SUPRIMENTOS:",         "50,00",  "SANGRIAS:",           "30,00",
             "DINHEIRO OPERADO:",   "300,00", "DINHEIRO AUDITADO:",   "150,00", "VENDAS CANCELADAS:",  "40,00",
             "TOT CAIXA OPERADO:",  "320,00", "TOT CAIXA AUDITADO:",  "270,00", "TOT VENDA DESCONTO:", "5,00",
             "TOT ITENS DESCONTO:", "4,00",   "TOT ITENS RETIRADOS:", "9,00",   "CF: 120,00",          "SF: 140,00"}));
  EXPECT_EQ(text.find("INICIO DIA"), std::string::npos) << "the opening is not listed";
  EXPECT_EQ(text.find("Total em Caixa"), std::string::npos) << "the plain ticket's footer";
  EXPECT_EQ(pdftest::InfoField(file, "Pages"), "1");
  EXPECT_EQ(pdftest::InfoField(file, "Title"), "Fechamento do Caixa 14/03/2026");
}

// A short day and a longer one: each on one page of the roll, as long as its own text.
TEST_F(ClosingReportPrinterTest, TheReportIsOnTheRollsWidthAndAsLongAsItsText) {
  const std::string shortDay = shop.File("curto.pdf");
  printer.SalvarPdf(Report("MODELO 7"), shortDay);
  EXPECT_TRUE(pdftest::OnTheRoll(shortDay)) << "the short day";

  for (int minute = 0; minute < 150; ++minute) Movement(At(14, 11, minute % 60, minute / 60), "SUPRIMENTO", "1");
  const std::string longDay = shop.File("longo.pdf");
  printer.SalvarPdf(Report("MODELO 8"), longDay);
  EXPECT_TRUE(pdftest::OnTheRoll(longDay)) << "the long day";
  EXPECT_TRUE(InOrder(pdftest::Text(longDay), {"Movimento do Caixa", "TOT ITENS RETIRADOS:", "CF: 120,00"}));
}

// Past the longest page many viewers and drivers take (200 inches, 14,400 points), the
// report goes on over pages that long.
TEST_F(ClosingReportPrinterTest, ADayLongerThanTheLongestPageGoesOnOverMorePages) {
  app::ClosingReport report = Report("MODELO 8");
  report.qItemDesc.insert(report.qItemDesc.end(), 1000, report.qItemDesc.at(0));
  const std::string file = shop.File("fechamento.pdf");
  printer.SalvarPdf(report, file);
  EXPECT_EQ(pdftest::InfoField(file, "Pages"), "2");
  EXPECT_EQ(pdftest::InfoField(file, "Page size"), "227 x 14400 pts");
  const std::string last = pdftest::Run("pdftotext -f 2 -l 2 -layout '" + file + "' - 2>/dev/null");
  EXPECT_TRUE(InOrder(last, {"CAFE ESPECIAL", "Itens Retirados", "TOT ITENS RETIRADOS:", "CF: 120,00"}));
}

// The words of `pdf` in reading order, one blank apart, without the figures: a name wrapped
// in its cell reads whole even where the figures of its row stand between its lines.
std::string WordsWithoutFigures(const std::string& pdf) {
  std::string words;
  for (const pdftest::Page& page : pdftest::Pages(pdf)) {
    for (const pdftest::Word& word : page.words) {
      if (word.text.find_first_not_of("0123456789.,") == std::string::npos) continue;
      words += (words.empty() ? "" : " ") + word.text;
    }
  }
  return words;
}

// A name longer than its cell prints whole over the cell's next lines: a payment method's 40
// characters in the conference, and two products with a long common start in the items with
// a discount and in the removed items.
TEST_F(ClosingReportPrinterTest, ANameLongerThanItsCellPrintsWholeOverItsNextLines) {
  const std::string kMetodo = "CARTAO ALIMENTACAO CONVENIO EMPRESA PLUS";
  const std::string kMorango = "BISCOITO RECHEADO SABOR CHOCOLATE COM COBERTURA DE MORANGO PACOTE 140G";
  const std::string kBaunilha = "BISCOITO RECHEADO SABOR CHOCOLATE COM COBERTURA DE BAUNILHA PACOTE 140G";
  ASSERT_EQ(kMetodo.size(), 40u);
  app::ClosingReport report = Report("MODELO 7");
  report.qSistManu.push_back({kMetodo, Money("10"), Money("10")});
  for (const std::string& produto : {kMorango, kBaunilha}) {
    report.qItemDesc.push_back(report.qItemDesc.at(0));
    report.qItemDesc.back().proDescricao = produto;
    report.qItemCancelado.push_back(report.qItemCancelado.at(0));
    report.qItemCancelado.back().proDescricao = produto;
  }
  const std::string file = shop.File("fechamento.pdf");
  printer.SalvarPdf(report, file);
  const std::string words = WordsWithoutFigures(file);
  EXPECT_TRUE(InOrder(words, {"Itens com Desconto", kMorango, kBaunilha, "Itens Retirados", kMorango, kBaunilha,
                              "Conferência", kMetodo}));
  EXPECT_EQ(words.find("…"), std::string::npos) << words;
  EXPECT_TRUE(pdftest::OnTheRoll(file));
}

TEST_F(ClosingReportPrinterTest, APdfThatCannotBeWrittenIsAFailure) {
  EXPECT_THROW(printer.SalvarPdf(Report("MODELO 7"), shop.File("nao/existe/fechamento.pdf")), std::runtime_error);
}

TEST_F(ClosingReportPrinterTest, ThePreviewOpensOverTheWindowThatAskedForIt) {
  QWidget window;
  window.setObjectName("principal");
  janela.SetWindow(&window);
  connection.Execute("UPDATE configuracao_2 SET cfg2_modelo_fech_caixa = 'MODELO 7'");
  testsupport::ScopedFakeTiming timing;
  app::SmtpMail mail;
  app::ClosingReportCommand command{connection, operador, prompter, errorLog, shop.Path(), printer, mail};

  QString shown;
  ClosePreviewWhenShown(shown);
  command.imprimir_FechamentoCaixa(false, At(14, 0));
  EXPECT_EQ(shown, "Fechamento do Caixa 14/03/2026 over principal");

  QDialog contagem(&window);
  contagem.setObjectName("contagem");
  QTimer::singleShot(0, [&] {
    ClosePreviewWhenShown(shown);
    command.imprimir_FechamentoCaixa(false, At(14, 0));
    contagem.accept();
  });
  contagem.exec();
  EXPECT_EQ(shown, "Fechamento do Caixa 14/03/2026 over contagem");
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(ClosingReportPrinterTest, ThePreviewPrintsToAPdfFileUnderTheNameItProposes) {
  QString name;
  PrintPreviewToProposedFile(shop.Path(), name);
  printer.Visualizar(Report("MODELO 7"));
  EXPECT_EQ(name, "Fechamento do Caixa 14-03-2026.pdf");
  const std::string file = shop.File(name.toStdString());
  ASSERT_TRUE(util::FileExists(file));
  EXPECT_TRUE(InOrder(pdftest::Text(file), {"Movimento do Caixa", "TOTAL AUDITADO:", "CF: 120,00"}));
}

// The print dialog hands the preview the page of the printer it chose (a Letter page for a
// file): what is printed is still the roll's page the preview shows.
TEST_F(ClosingReportPrinterTest, PrintedFromThePreviewByEnterTheReportKeepsTheRollsPage) {
  const std::string pdf = shop.File("impresso.pdf");
  bool printed = false;
  guitest::PrintPreviewToFile(
      [](QPrintPreviewDialog*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }, pdf, printed);
  printer.Visualizar(Report("MODELO 7"));
  ASSERT_TRUE(printed);
  EXPECT_TRUE(InOrder(pdftest::Text(pdf), {"Movimento do Caixa", "TOTAL AUDITADO:", "CF: 120,00"}));
  EXPECT_TRUE(pdftest::OnTheRoll(pdf));
  const std::string saved = shop.File("salvo.pdf");
  printer.SalvarPdf(Report("MODELO 7"), saved);
  EXPECT_EQ(pdftest::InfoField(pdf, "Page size"), pdftest::InfoField(saved, "Page size"));
}

TEST_F(ClosingReportPrinterTest, ThePreviewPrintsByCtrlP) {
  bool asked = false;
  guitest::WhenModal<QPrintPreviewDialog>([&asked](QPrintPreviewDialog* preview) {
    QTimer::singleShot(0, preview, [&asked, preview] {
      // The print dialog is cancelled in its own loop; the preview, left open, is closed here.
      QTimer::singleShot(0, preview, [&asked] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
          asked = true;
          dialog->reject();
        }
      });
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
      preview->reject();
    });
  });
  printer.Visualizar(Report("MODELO 7"));
  EXPECT_TRUE(asked) << "Ctrl+P opens the print dialog";
}

// The run as F9 makes it, with the spooler's queue as the default printer.
class ClosingReportRunTest : public ClosingReportPrinterTest {
 protected:
  void WriteEmailConfig(int port) {
    util::WriteFileAtomic(shop.File("emailConfig.ini"),
                          "[EMAIL]\nEmailRemetente=loja@boavista.example\nServidor=127.0.0.1\nPorta=" +
                              std::to_string(port) + "\nSSL=0\nTSL=0\nEmailPadrao=gerente@boavista.example\n",
                          true);
  }
  // The text of the one job the printer received.
  std::string PrintedText() {
    if (!spooler.WaitForCompletedJobs("Fechamento", 1, kPrintWaitMs)) return "no job";
    if (!impressora.WaitForClosedConnections(1, kPrintWaitMs)) return "no connection";
    util::WriteFileAtomic(shop.File("impresso.pdf"), impressora.Received());
    return pdftest::Text(shop.File("impresso.pdf"));
  }
  std::string Pdf() const { return shop.File("ArquivosEmail/FECHA140326.pdf"); }

  testsupport::TcpListener impressora;
  testsupport::CupsServer spooler{
      {{"Fechamento", "socket://127.0.0.1:" + std::to_string(impressora.Port()), true, true}}};
  testsupport::ScopedFakeTiming timing;
  app::SmtpMail mail;
  app::ClosingReportCommand command{connection, operador, prompter, errorLog, shop.Path(), printer, mail};
};

TEST_F(ClosingReportRunTest, TheFinishedDayIsMailedWithItsPdfAndPrintedOnTheDefaultPrinter) {
  Configure("MODELO 7");
  testsupport::SmtpSink sink;
  WriteEmailConfig(sink.Port());
  prompter.inputs = {"gerente@boavista.example"};
  command.imprimir_FechamentoCaixa(true, At(14, 0));

  EXPECT_EQ(prompter.infos, Strings{"Email Enviado com Sucesso!"});
  EXPECT_TRUE(prompter.errors.empty());
  ASSERT_TRUE(util::FileExists(Pdf()));
  EXPECT_TRUE(InOrder(pdftest::Text(Pdf()), {"Movimento do Caixa", "TOTAL OPERADO:", "260,00", "CF: 120,00"}));
  const std::vector<testsupport::SmtpSink::Mail> received = sink.Received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].subject, "FECHAMENTO [14/03/26]");
  ASSERT_EQ(received[0].attachments.size(), 1u);
  EXPECT_EQ(received[0].attachments[0].name, "FECHA140326.pdf");
  EXPECT_EQ(received[0].attachments[0].bytes, util::ReadFileBytes(Pdf()));

  EXPECT_TRUE(InOrder(PrintedText(), {"Movimento do Caixa", "TOTAL AUDITADO:", "TOT ITENS RETIRADOS:", "9,00"}));
  EXPECT_EQ(spooler.Jobs("Fechamento").at(0).title, "Fechamento do Caixa 14/03/2026");
}

TEST_F(ClosingReportRunTest, AFailedSendKeepsThePdfAndTheTicketStillPrints) {
  Configure("MODELO 8");
  WriteEmailConfig(testsupport::ClosedSmtpPort());
  prompter.inputs = {"gerente@boavista.example"};
  command.imprimir_FechamentoCaixa(true, At(14, 0));

  ASSERT_EQ(prompter.errors.size(), 1u);
  EXPECT_EQ(prompter.errors[0].rfind("Falha no Metodo \"SEND\"! ", 0), 0u) << prompter.errors[0];
  EXPECT_TRUE(InOrder(pdftest::Text(Pdf()), {"Movimento do Caixa", "TOTAL OPERADO:", "260,00"}));
  EXPECT_TRUE(InOrder(PrintedText(), {"Movimento do Caixa", "TOTAL AUDITADO:"}));
}

TEST_F(ClosingReportRunTest, AnyOtherModelPrintsThePlainTicketDirectly) {
  Configure("MODELO 1");
  command.imprimir_FechamentoCaixa(true, At(14, 0));
  EXPECT_TRUE(InOrder(PrintedText(), {"Movimento do Caixa",
                                      "Vendas por Forma de Pagamento",
                                      "CREDITO",
                                      "60,00",
                                      "DINHEIRO",
                                      "200,00",
                                      "Total de Vendas.......:",
                                      "260,00",
                                      "Inicio Caixa..............:",
                                      "100,00",
                                      "Suprimento..............:",
                                      "50,00",
                                      "Sangria......................:",
                                      "30,00",
                                      "Vendas em Dinheiro:",
                                      "200,00",
                                      "Vendas Canceladas..:",
                                      "40,00",
                                      "Total em Caixa.........:",
                                      "320,00",
                                      "CF: 120,00",
                                      "SF: 140,00"}));
  EXPECT_TRUE(pdftest::OnTheRoll(shop.File("impresso.pdf")));
  EXPECT_FALSE(util::DirectoryExists(shop.File("ArquivosEmail")));
  EXPECT_TRUE(prompter.errors.empty());
}

}  // namespace
