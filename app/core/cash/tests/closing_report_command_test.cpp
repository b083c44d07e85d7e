// The closing report's run on the demo shop: what each closing ends in, and the finished
// day's PDF sent by the mail component to a real SMTP server on loopback (aiosmtpd), with
// the settings of emailConfig.ini; a send that fails keeps the PDF and still prints, the
// password never shows, and a report that cannot be built outputs nothing.
#include "app/core/cash/closing_report_command.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "closing_day.h"
#include "testsupport/fake_timing.h"
#include "testsupport/smtp_sink.h"
#include "util/files.h"

namespace {

using Strings = std::vector<std::string>;

// Tests write it into emailConfig.ini and then search the raw mail, the error boxes and the error
// log for it, so the same exact text must serve both the writing and the searching.
constexpr const char* kSenha = "s3gr3d0-do-caixa";

// A report layer that keeps what it was asked: "print plain", "print audited", "preview"
// and "pdf <file>", writing a small PDF-like file for each save (or failing).
class KeptReports : public app::ClosingReportPrinter {
 public:
  // All three outputs append to the one `calls` list, so a test can compare the order of saves,
  // previews and prints as well as their number.
  void Imprimir(const app::ClosingReport& report, app::ClosingTicket ticket) override {
    calls.push_back(ticket == app::ClosingTicket::Simples ? "print plain" : "print audited");
    reports.push_back(report);
  }
  void Visualizar(const app::ClosingReport& report) override {
    calls.push_back("preview");
    reports.push_back(report);
  }
  void SalvarPdf(const app::ClosingReport& report, const std::string& arquivo) override {
    // Only the file name is kept, so expectations do not depend on the shop's folder. It is noted
    // before the failure below, so that a failed attempt still appears in `calls`.
    calls.push_back("pdf " + util::ExtractFileName(arquivo));
    // The failing save leaves a cut file behind before it throws, which lets a test check that the
    // command removes it and does not put it in place of the earlier PDF.
    if (failSave) {
      util::WriteFileAtomic(arquivo, "%PDF-cut");
      throw std::runtime_error("Falha ao gravar o PDF");
    }
    // The operated total goes into the bytes, so reading a file tells whose report it holds:
    // 260,00 for CAIXA1, 70,00 for CAIXA2.
    util::WriteFileAtomic(arquivo, "%PDF-1.4 " + report.rllTotal_Operado);
  }
  Strings calls;
  std::vector<app::ClosingReport> reports;
  bool failSave = false;
};

class ClosingReportCommandTest : public ClosingDayFixture {
 protected:
  // 03:05 of the 15th is five minutes after RecordDay's last closing and still before 04:00, so
  // the clock stands inside the business day of the 14th that is being reported.
  ClosingReportCommandTest() { SetNow(At(15, 3, 5)); }

  // emailConfig.ini for a server on loopback `port`, written as the shop's tools would.
  void WriteEmailConfig(int port) {
    // EmailPadrao is what the address box proposes, EmailNome and EmailRemetente form the From
    // header, and MensagemFixa is the body. The mail tests compare these texts literally, so a
    // change here must be made there too.
    util::WriteFileAtomic(shop.File("emailConfig.ini"),
                          "[EMAIL]\r\nEmailRemetente=loja@boavista.example\r\nEmailNome=Mercadinho Boa Vista\r\n"
                          "Servidor=127.0.0.1\r\nUsuario=\r\nSenha=" +
                              std::string(kSenha) + "\r\nPorta=" + std::to_string(port) +
                              "\r\nSSL=0\r\nTSL=0\r\nUsarHTML=0\r\nMensagemFixa=Fechamento do caixa em anexo.\r\n"
                              "EmailPadrao=gerente@boavista.example\r\n",
                          true);
  }
  // The digits are the report's day, month and year (14/03/26), not the clock's date, which is
  // already the 15th.
  std::string Pdf() const { return shop.File("ArquivosEmail/FECHA140326.pdf"); }
  // The file of an operator's report once the day's first one is there.
  std::string OperatorPdf(const char* login) const {
    // `login` is given as it appears in the file name, after unsuitable characters are replaced:
    // "JOSE_TARDE", not "JOSÉ/TARDE".
    return shop.File(std::string("ArquivosEmail/FECHA140326-") + login + ".pdf");
  }

  testsupport::ScopedFakeTiming timing;
  KeptReports printer;
  app::SmtpMail mail;
  // Declared after `printer` and `mail` so that both exist before it and outlive it. The command
  // works on this very printer, which is why setting `failSave` later in a test takes effect.
  app::ClosingReportCommand command{connection, operador, prompter, errorLog, shop.Path(), printer, mail};
};

TEST_F(ClosingReportCommandTest, EachClosingEndsAsItsModelAndItsLastMovementSay) {
  Movement(At(14, 8), "INICIO DIA", "100");
  struct Case {
    const char* modelo;
    bool direto;
    const char* ultimo;  // nullptr: the day's movements as they are
    Strings calls;
  };
  const Case cases[] = {
      {"MODELO 1", true, "CAIXA FECHADO", {"print plain"}},
      {"MODELO 7", false, nullptr, {"preview"}},
      {"MODELO 8", true, "CAIXA FECHADO", {"preview"}},
      {"MODELO 7", true, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.modelo) + (c.direto ? " direct" : " from the count form"));
    // Leaves the opening alone, so each case's closing is its only other movement. Without this,
    // the CAIXA FECHADO of the third case would still be the last movement in the fourth, which
    // would then preview instead of doing nothing.
    connection.Execute("DELETE FROM mov_caixa WHERE mcx_descricao <> 'INICIO DIA'");
    if (c.ultimo) Movement(At(14, 22), c.ultimo);
    Configure(c.modelo);
    printer.calls.clear();
    command.imprimir_FechamentoCaixa(c.direto, At(14, 0));
    EXPECT_EQ(printer.calls, c.calls);
  }
  // The last report kept comes from the third case, since the fourth outputs nothing; its opening
  // of 100 shows as 100,00.
  EXPECT_EQ(printer.reports.back().rllIniDia7, "100,00");
  EXPECT_TRUE(prompter.errors.empty());
  EXPECT_FALSE(util::DirectoryExists(shop.File("ArquivosEmail")));
}

TEST_F(ClosingReportCommandTest, AFinishedDayIsSavedMailedWithItsPdfAndPrinted) {
  RecordDay();
  Configure("MODELO 7");
  testsupport::SmtpSink sink;
  // The sink must be running first, because its port goes into the settings.
  WriteEmailConfig(sink.Port());
  prompter.inputs = {std::nullopt, "dono@boavista.example"};  // the first box cancelled keeps the proposal

  command.imprimir_FechamentoCaixa(true, At(14, 0));
  command.imprimir_FechamentoCaixa(true, At(14, 0));

  // The second run finds the day's first file and takes the operator's own name. Each save goes to
  // a ".parcial" name, and the finished file is then found under the final one.
  EXPECT_EQ(printer.calls, (Strings{"pdf FECHA140326.pdf.parcial", "print audited",
                                    "pdf FECHA140326-CAIXA1.pdf.parcial", "print audited"}));
  // 260 is 120 + 80 in cash and 60 on credit. The cancelled 40, the quote of 999, the neighbouring
  // days' 500 and 15 and CAIXA2's 70 stay out.
  EXPECT_EQ(util::ReadFileBytes(Pdf()), "%PDF-1.4 260,00");
  ASSERT_EQ(prompter.inputBoxes.size(), 2u);
  EXPECT_EQ(prompter.inputBoxes[0].title, "EMAIL DE ENVIO");
  EXPECT_EQ(prompter.inputBoxes[0].prompt, "EMAIL DE ENVIO");
  EXPECT_EQ(prompter.inputBoxes[0].initial, "gerente@boavista.example");
  EXPECT_EQ(prompter.infos, (Strings{"Email Enviado com Sucesso!", "Email Enviado com Sucesso!"}));
  EXPECT_TRUE(prompter.errors.empty());
  EXPECT_GE(timing->Elapsed(), std::chrono::milliseconds(1000));  // half a second before each send

  const std::vector<testsupport::SmtpSink::Mail> received = sink.Received();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].rcptTo, Strings{"gerente@boavista.example"});
  EXPECT_EQ(received[1].rcptTo, Strings{"dono@boavista.example"});
  const testsupport::SmtpSink::Mail& m = received[0];
  EXPECT_EQ((Strings{m.mailFrom, m.from, m.subject, m.text}),
            (Strings{"loja@boavista.example", "Mercadinho Boa Vista <loja@boavista.example>", "FECHAMENTO [14/03/26]",
                     "Fechamento do caixa em anexo."}));
  ASSERT_EQ(m.attachments.size(), 1u);
  // The attachment carries the final name, without ".parcial", and the same bytes as the saved
  // file.
  EXPECT_EQ((Strings{m.attachments[0].name, m.attachments[0].type, m.attachments[0].bytes}),
            (Strings{"FECHA140326.pdf", "application/pdf", "%PDF-1.4 260,00"}));
  EXPECT_EQ(m.raw.find(kSenha), std::string::npos);
}

TEST_F(ClosingReportCommandTest, WithoutTheMailSettingsTheDayIsSavedAndPrintedSilently) {
  RecordDay();
  Configure("MODELO 8");
  command.imprimir_FechamentoCaixa(true, At(14, 0));
  EXPECT_EQ(printer.calls, (Strings{"pdf FECHA140326.pdf.parcial", "print audited"}));
  EXPECT_TRUE(util::FileExists(Pdf()));
  EXPECT_TRUE(prompter.inputBoxes.empty());
  EXPECT_TRUE(prompter.infos.empty());
  EXPECT_TRUE(prompter.errors.empty());
  // The wait belongs to the send, so a run that sends no mail must not spend it.
  EXPECT_EQ(timing->Elapsed(), std::chrono::milliseconds(0));
}

TEST_F(ClosingReportCommandTest, AFailedSendIsShownKeepsThePdfAndStillPrints) {
  RecordDay();
  Configure("MODELO 7");
  WriteEmailConfig(testsupport::ClosedSmtpPort());
  // The second address is refused before a connection is tried: with the same closed port, a later
  // check would give the first run's message again.
  prompter.inputs = {"gerente@boavista.example", "nao e um endereco"};

  command.imprimir_FechamentoCaixa(true, At(14, 0));
  command.imprimir_FechamentoCaixa(true, At(14, 0));

  ASSERT_EQ(prompter.errors.size(), 2u);
  // `rfind` from position 0 tests the beginning only, leaving the rest of the connection message
  // free.
  EXPECT_EQ(prompter.errors[0].rfind("Falha no Metodo \"SEND\"! Não foi possível conectar ao servidor de e-mail", 0),
            0u)
      << prompter.errors[0];
  EXPECT_EQ(prompter.errors[1], "Falha no Metodo \"SEND\"! Endereço de e-mail inválido: [nao e um endereco]");
  EXPECT_EQ(util::ReadFileBytes(Pdf()), "%PDF-1.4 260,00");
  // Both runs reach "print audited": a failed send does not stop the ticket.
  EXPECT_EQ(printer.calls, (Strings{"pdf FECHA140326.pdf.parcial", "print audited",
                                    "pdf FECHA140326-CAIXA1.pdf.parcial", "print audited"}));
  EXPECT_TRUE(prompter.infos.empty());
  for (const std::string& error : prompter.errors) EXPECT_EQ(error.find(kSenha), std::string::npos);
  EXPECT_EQ(ErrorLogText().find(kSenha), std::string::npos);
}

TEST_F(ClosingReportCommandTest, APdfThatCannotBeWrittenLeavesTheEarlierOneAndSendsNothing) {
  RecordDay();
  Configure("MODELO 7");
  command.imprimir_FechamentoCaixa(true, At(14, 0));
  command.imprimir_FechamentoCaixa(true, At(14, 0));  // the operator's own file, the day's first being there
  printer.calls.clear();
  printer.failSave = true;
  testsupport::SmtpSink sink;
  // The settings are written only now, so the two earlier runs mailed nothing and any mail in the
  // sink would come from the failing one.
  WriteEmailConfig(sink.Port());

  command.imprimir_FechamentoCaixa(true, At(14, 0));

  // No print follows: a failed save ends the run, unlike a failed send.
  EXPECT_EQ(printer.calls, Strings{"pdf FECHA140326-CAIXA1.pdf.parcial"});
  EXPECT_EQ(util::ReadFileBytes(OperatorPdf("CAIXA1")), "%PDF-1.4 260,00");
  EXPECT_FALSE(util::FileExists(OperatorPdf("CAIXA1") + ".parcial"));
  EXPECT_EQ(util::ReadFileBytes(Pdf()), "%PDF-1.4 260,00");
  EXPECT_TRUE(sink.Received().empty());
  // The second bracket is the text thrown by `SalvarPdf`, so the cause reaches the log.
  EXPECT_NE(ErrorLogText().find("Erro Usuario [Falha Enviar por Email] - Erro Sistema [Falha ao gravar o PDF]"),
            std::string::npos)
      << ErrorLogText();
}

TEST_F(ClosingReportCommandTest, TwoOperatorsReportsOfOneDayNeverReplaceEachOther) {
  RecordDay();
  // RecordDay gives CAIXA2 only a SUPRIMENTO, after which a direct MODELO 7 run would output
  // nothing. FINAL EXPEDIENTE leads it to the saved PDF.
  Movement(At(14, 22), "FINAL EXPEDIENTE", "0", 2);
  Configure("MODELO 7");
  // CAIXA2 (sales of 70) under a login that no file name could hold as it is.
  const CurrentOperator caixa2{2, "JOSÉ/TARDE"};
  // Both commands share the printer, so their calls land interleaved in one list.
  app::ClosingReportCommand segundo{connection, caixa2, prompter, errorLog, shop.Path(), printer, mail};

  command.imprimir_FechamentoCaixa(true, At(14, 0));
  segundo.imprimir_FechamentoCaixa(true, At(14, 0));
  EXPECT_EQ(util::ReadFileBytes(Pdf()), "%PDF-1.4 260,00");  // the day's first keeps the name
  // The accent is dropped and the slash becomes an underscore; left in, the slash would point into
  // a subfolder.
  EXPECT_EQ(util::ReadFileBytes(OperatorPdf("JOSE_TARDE")), "%PDF-1.4 70,00");

  // Later reports of the day replace only their own operator's file.
  connection.Execute("UPDATE receber SET cre_vlr_receber = 75 WHERE ven_id = 2");
  // The changed receivable makes this report read 75,00, which proves that CAIXA2's file was
  // really written again.
  segundo.imprimir_FechamentoCaixa(true, At(14, 0));
  command.imprimir_FechamentoCaixa(true, At(14, 0));
  EXPECT_EQ(util::ReadFileBytes(Pdf()), "%PDF-1.4 260,00");
  EXPECT_EQ(util::ReadFileBytes(OperatorPdf("JOSE_TARDE")), "%PDF-1.4 75,00");
  // CAIXA1 wrote the day's first file, yet its second report goes to a file of its own and the
  // first stays as it was.
  EXPECT_EQ(util::ReadFileBytes(OperatorPdf("CAIXA1")), "%PDF-1.4 260,00");
  EXPECT_EQ(printer.calls,
            (Strings{"pdf FECHA140326.pdf.parcial", "print audited", "pdf FECHA140326-JOSE_TARDE.pdf.parcial",
                     "print audited", "pdf FECHA140326-JOSE_TARDE.pdf.parcial", "print audited",
                     "pdf FECHA140326-CAIXA1.pdf.parcial", "print audited"}));
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(ClosingReportCommandTest, AReportThatCannotBeBuiltOutputsNothing) {
  // Never opened, so reading the report's data fails before the printer is asked for anything.
  db::Connection closed;
  app::ClosingReportCommand broken{closed, operador, prompter, errorLog, shop.Path(), printer, mail};
  broken.imprimir_FechamentoCaixa(true, At(14, 0));
  EXPECT_TRUE(printer.calls.empty());
  EXPECT_NE(ErrorLogText().find("TELA [PDV] - Erro Usuario [Falha na Impressao do Caixa]"), std::string::npos)
      << ErrorLogText();
}

}  // namespace
