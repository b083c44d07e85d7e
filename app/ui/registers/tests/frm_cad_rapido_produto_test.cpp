// The product register driven from the keyboard, offscreen, on the demo shop, with the NCM
// and package registers and the report preview opening over it as the sale screen opens
// them; the report's exports read back.
#include "app/ui/registers/frm_cad_rapido_produto.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/core/registers/tests/demo_shop_test.h"
#include "app/ui/registers/frm_cad_registro.h"
#include "app/ui/registers/frm_lista_impressao_produto.h"
#include "app/ui/tests/pdf_text.h"
#include "app/ui/tests/whole_columns.h"
#include "scripted_file_chooser.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"

namespace {

// Members are built in the order declared, each needing the ones above it: the dialogs take
// `registro`, the register takes the dialogs and the form takes the register. The database
// connection, the prompter and the error log come from DemoShopTest.
class FrmCadRapidoProdutoTest : public DemoShopTest {
 protected:
  FrmCadRapidoProdutoTest() {
    // The form is the last of this chain to be built, so the dialogs learn their parent window
    // here, not in their constructors.
    registro.SetWindow(&form);
    form.show();
    // Focus and window shortcuts work only in the active window, and offscreen no user activates
    // one. Without this the F keys and the hasFocus checks would fail.
    QApplication::setActiveWindow(&form);
  }

  // The old text is selected so that the typed keys replace it, and Return then ends the edit. An
  // empty `text` sends no key that deletes, so the field keeps what it had and gets only the
  // Return.
  static void Type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
  }
  // Runs `inside` on the modal dialog `open` shows, once it is up; the dialog is noted.
  void OnDialog(const std::function<void()>& open, const std::function<void(QDialog&)>& inside) {
    // Queued before `open` runs, because a modal dialog blocks there in its own event loop, which
    // is where this timer fires. The lambda holds `open` and `inside` by reference, so `open` must
    // not return before the dialog has been shown and closed.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // A failed ASSERT leaves only this lambda, not the test that called OnDialog.
      ASSERT_NE(dialog, nullptr);
      QApplication::setActiveWindow(dialog);
      // Name and parent are copied now, while the dialog is surely alive; the tests compare them
      // after it has closed.
      dialogs.push_back(dialog->objectName());
      parents.push_back(dialog->parentWidget());
      inside(*dialog);
      // `inside` has to close the dialog itself, by a key, a button or a choice, as the operator
      // would.
      EXPECT_FALSE(dialog->isVisible());
      if (dialog->isVisible()) dialog->reject();  // a failed step leaves no dialog waiting
    });
    open();
  }
  int Rows() const { return form.dbgLista->model()->rowCount(); }
  QString Cell(int row, int column) const { return form.dbgLista->model()->index(row, column).data().toString(); }

  ScriptedFileChooser arquivos;
  // Shared by the three dialogs below, so that one SetWindow call places them all over the form.
  app::DialogParent registro;
  app::QtNcmDialog ncm{errorLog, registro};
  app::QtEmbalagemDialog embalagem{errorLog, registro};
  app::QtProductReportDialog relatorio{errorLog, registro, arquivos};
  app::ProductRegister cadastro{connection, prompter, errorLog, {ncm, embalagem, relatorio}};
  TFrm_Cad_Rapido_Produto form{cadastro, errorLog};
  // One entry for each OnDialog call, in the order opened; `parents` runs parallel to it.
  std::vector<QString> dialogs;
  std::vector<QWidget*> parents;
};

TEST_F(FrmCadRapidoProdutoTest, SearchesAndRegistersAProductFromTheKeyboard) {
  EXPECT_EQ(form.windowTitle(), "CADASTRO DE PRODUTOS");
  EXPECT_EQ(Rows(), 512);  // the first search lists every product
  EXPECT_EQ(form.cbxIndice->currentText(), "DESCRICAO");
  EXPECT_TRUE(form.dbgLista->alternatingRowColors());
  EXPECT_EQ(form.dbgLista->palette().color(QPalette::AlternateBase), QColor(238, 239, 240));
  EXPECT_FALSE(form.pgcProduto->isTabEnabled(1));

  // Typed in lower case and read back in upper case: the field itself converts, before the search
  // uses the text.
  Type(form.edtCampo, "arroz branco%");
  EXPECT_EQ(form.edtCampo->text(), "ARROZ BRANCO%");
  ASSERT_EQ(Rows(), 6);
  EXPECT_EQ(Cell(0, 0), "1");
  EXPECT_EQ(Cell(0, 1), "ARROZ BRANCO TIPO 1 BOA VISTA 1KG");
  EXPECT_EQ(Cell(0, 2), "16,20");

  // Set before the key, since the question is asked and answered while F2 is being handled.
  prompter.answer = true;
  QTest::keyClick(&form, Qt::Key_F2);
  EXPECT_EQ(prompter.questions, std::vector<std::string>{"Deseja Cadastrar um Produto Novo?"});
  // The list and the edit page exclude each other: starting a product closes tab 0 and opens tab
  // 1, and a successful save turns this round.
  EXPECT_FALSE(form.pgcProduto->isTabEnabled(0));
  EXPECT_TRUE(form.pgcProduto->isTabEnabled(1));
  // The demo shop holds 512 products, so the new one is shown as 513, the id queried after the
  // save.
  EXPECT_EQ(form.edtCodigo->text(), "513");
  EXPECT_TRUE(form.edtCodBarras->hasFocus());
  QTest::keyClick(&form, Qt::Key_F6);  // nothing typed yet
  ASSERT_EQ(prompter.errors.size(), 1u);
  // rfind with position 0 can match only at the start, so this checks the message's opening and
  // leaves the list of missing fields open.
  EXPECT_EQ(prompter.errors[0].rfind("FALTAM DADOS A SEREM PREENCHIDOS", 0), 0u);

  Type(form.edtCodBarras, "7890000000017");
  EXPECT_TRUE(form.edtDescricao->hasFocus());
  Type(form.edtDescricao, "suco d'uva \"integral\"");
  // findText gives -1 for an absent code, and setCurrentIndex(-1) would just clear the choice, so
  // absence stops the test here.
  ASSERT_GE(form.cbxNCM->findText("22021000"), 0);
  form.cbxNCM->setCurrentIndex(form.cbxNCM->findText("22021000"));
  // The combo shows the code but carries the row's id as item data; that id is what the stored row
  // must hold.
  const int ncmId = form.cbxNCM->currentData().toInt();
  // The package is chosen by typing its id: 5 turns the combo beside it to LITRO, and 5 is stored
  // as EMB_ID.
  Type(form.edtEmbalagem, "5");
  EXPECT_EQ(form.cbxEmbalagem->currentText(), "LITRO");
  Type(form.edtVenda, "12,90");
  QTest::keyClick(&form, Qt::Key_F6);
  EXPECT_EQ(prompter.infos, std::vector<std::string>{"Cadastro Atualizado com Sucesso!"});
  EXPECT_TRUE(form.pgcProduto->isTabEnabled(0));
  // Saving clears the search, so the list grows from 512 to 513 rows, and its current row is the
  // product just saved.
  EXPECT_EQ(form.edtCampo->text(), "");
  EXPECT_EQ(Rows(), 513);
  EXPECT_EQ(Cell(form.dbgLista->currentIndex().row(), 1), "SUCO D'UVA \"INTEGRAL\"");

  // Read from the table rather than from the form, so that the apostrophe and the double quotes
  // are shown to reach the database unchanged.
  const db::ResultSet row = connection.Execute(
      "SELECT pro_descricao, ncm_id, emb_id, pro_vlr_venda, pro_cod_barras FROM produto WHERE pro_id = 513");
  EXPECT_EQ(row(0, "PRO_DESCRICAO").AsString(), "SUCO D'UVA \"INTEGRAL\"");
  EXPECT_EQ(row(0, "NCM_ID").AsInteger(), ncmId);
  EXPECT_EQ(row(0, "EMB_ID").AsInteger(), 5);
  EXPECT_EQ(row(0, "PRO_VLR_VENDA").AsCurrency(), util::Currency::Parse("12.90"));
  // A double holds whole numbers exactly up to 2^53, about 9.0e15, so comparing this 13-digit code
  // for equality is exact.
  EXPECT_EQ(row(0, "PRO_COD_BARRAS").AsDouble(), 7890000000017.0);
  // Still the single error of the empty save above: the good save added none.
  EXPECT_EQ(prompter.errors.size(), 1u);
}

TEST_F(FrmCadRapidoProdutoTest, ABarCodeOfMoreThan14DigitsOrWithLettersIsRefusedAsTyped) {
  // The first has 20 digits and fails by length. The second is 13 digits and a letter, 14
  // characters in all, so a check of length alone would let it through.
  const QString cases[] = {"78900000000000000017", "7890000000017A"};
  prompter.answer = true;
  QTest::keyClick(&form, Qt::Key_F2);
  // The other fields are filled properly, which leaves the bar code as the one reason for a
  // refusal.
  Type(form.edtDescricao, "PRODUTO NOVO");
  form.cbxNCM->setCurrentIndex(0);
  Type(form.edtEmbalagem, "5");
  Type(form.edtVenda, "1,00");
  for (const QString& typed : cases) {
    SCOPED_TRACE(typed.toStdString());
    // Both cases run on the same open page, so the first one's warning must not be counted for the
    // second.
    prompter.warnings.clear();
    Type(form.edtCodBarras, typed);
    EXPECT_EQ(form.edtCodBarras->text(), typed);  // nothing cut or dropped
    QTest::keyClick(&form, Qt::Key_F6);
    EXPECT_EQ(prompter.warnings,
              std::vector<std::string>{"Código de barras inválido: digite até 14 números, sem letras ou sinais."});
    EXPECT_TRUE(form.pgcProduto->isTabEnabled(1));
    EXPECT_EQ(form.edtCodBarras->text(), typed);
    // 513 is the id the new product would have taken.
    EXPECT_TRUE(connection.Execute("SELECT pro_id FROM produto WHERE pro_id = 513").Empty());
  }
}

// Each list shown, the first and a search's: no description cut.
TEST_F(FrmCadRapidoProdutoTest, EveryColumnOfTheListShowsItsContentOnATillsScreen) {
  // Whole columns prove something for the till only if the form itself fits its screen.
  ASSERT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(form.frameGeometry()));
  // The first pass keeps the full list, the second narrows it to a few rows, so the widths are
  // checked again after the content changes.
  for (const char* search : {"", "ARROZ BRANCO%"}) {
    SCOPED_TRACE(search);
    Type(form.edtCampo, search);
    ASSERT_GT(Rows(), 0);
    EXPECT_TRUE(guitest::ShowsEveryColumnWhole(*form.dbgLista));
  }
}

TEST_F(FrmCadRapidoProdutoTest, TheNcmAndPackageRegistersOpenOverIt) {
  Type(form.edtCampo, "ARROZ BRANCO TIPO 1 BOA VISTA 1KG");
  // F3 opens the list's current row for editing, here the product just searched by its full
  // description.
  QTest::keyClick(&form, Qt::Key_F3);
  ASSERT_TRUE(form.pgcProduto->isTabEnabled(1));
  EXPECT_EQ(form.cbxNCM->currentText(), "10063021");

  // click() returns only when the dialog has closed, so the checks after this call see the page as
  // the dialog left it.
  OnDialog([this] { form.btnNCM->click(); },
           [](QDialog& dialog) {
             // The cast is unchecked; the dialog names compared at the end of the test confirm
             // which forms were opened.
             auto& registro = static_cast<TFrm_Cad_Registro&>(dialog);
             EXPECT_EQ(dialog.windowTitle(), "CADASTRO DE NCM");
             EXPECT_EQ(registro.dbgLista->model()->rowCount(), 1);  // the product's own code
             EXPECT_FALSE(registro.pnlGravar->isVisible());
             registro.btnCadastrar->click();
             EXPECT_TRUE(registro.pnlGravar->isVisible());
             EXPECT_TRUE(registro.edtValores[0]->hasFocus());
             QTest::keyClicks(registro.edtValores[0], "2202.99.00");
             QTest::keyClicks(registro.edtValores[1], "Outras bebidas d'agua");
             registro.btnGravar->click();
             EXPECT_FALSE(registro.pnlGravar->isVisible());
             EXPECT_EQ(registro.dbgLista->model()->rowCount(), 2);
             QTest::keyClick(&dialog, Qt::Key_Escape);
           });
  EXPECT_NE(form.cbxNCM->findText("2202.99.00"), -1);  // the page's list read again
  // Reading the list again must not lose the product's own code as the current choice.
  EXPECT_EQ(form.cbxNCM->currentText(), "10063021");

  OnDialog([this] { form.btnEmbalagem->click(); },
           [](QDialog& dialog) {
             auto& registro = static_cast<TFrm_Cad_Registro&>(dialog);
             EXPECT_EQ(dialog.windowTitle(), "Cadastro de Grupos");
             EXPECT_EQ(registro.cbxIndice->currentText(), "DESCRICAO");
             EXPECT_EQ(registro.edtCampo->text(), "%");
             // The form opens with "%" already in the field, so Return alone runs the search.
             QTest::keyClick(registro.edtCampo, Qt::Key_Return);  // every package
             EXPECT_EQ(registro.dbgLista->model()->rowCount(), 6);
             const QModelIndex primeira = registro.dbgLista->model()->index(0, 1);
             const QPoint centro = registro.dbgLista->visualRect(primeira).center();
             QTest::mouseClick(registro.dbgLista->viewport(), Qt::LeftButton, {}, centro);  // as a mouse does first
             // The double click chooses the package and closes the dialog, which OnDialog then
             // checks; no Escape is needed.
             QTest::mouseDClick(registro.dbgLista->viewport(), Qt::LeftButton, {}, centro);
           });
  EXPECT_EQ(dialogs, (std::vector<QString>{"Frm_Cad_Registro", "Frm_Cad_Embalagem"}));
  EXPECT_EQ(parents, (std::vector<QWidget*>{&form, &form}));
  EXPECT_TRUE(form.isVisible());
  // The one message comes from saving the NCM; choosing a package reports nothing.
  EXPECT_EQ(prompter.infos, std::vector<std::string>{"Cadastro Realizado com Sucesso"});
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(FrmCadRapidoProdutoTest, TheReportPreviewsTheListAsSearchedAndExportsIt) {
  Type(form.edtCampo, "ARROZ%");
  // Kept to compare with the total printed in the report, which must count the searched rows and
  // not the whole shop.
  const int produtos = Rows();
  // One answer for each of the four export clicks below, in that order. The second has no
  // extension, and the last stands for Cancel.
  arquivos.arquivos = {shop.File("lista.pdf"), shop.File("lista"), shop.File("lista.html"), std::nullopt};
  OnDialog([this] { QTest::keyClick(&form, Qt::Key_F5); },
           [](QDialog& dialog) {
             auto& preview = static_cast<TFrm_Lista_Impressao_Produto&>(dialog);
             preview.btnPdf->click();
             preview.btnPlanilha->click();
             preview.btnHtml->click();
             preview.btnPdf->click();  // cancelled: nothing written
             QTest::keyClick(&dialog, Qt::Key_Escape);
           });
  EXPECT_EQ(dialogs, std::vector<QString>{"Frm_Lista_Impressao_Produto"});
  EXPECT_EQ(parents, std::vector<QWidget*>{&form});
  // The cancelled export counts too, since it also asked for a file.
  ASSERT_EQ(arquivos.pedidos.size(), 4u);
  EXPECT_EQ(arquivos.pedidos[1].filtro, "Planilha CSV (*.csv)");

  const std::string pdf = pdftest::Text(shop.File("lista.pdf"));
  for (const char* text :
       {"LISTA DE PRODUTOS", "Página 1", "ID", "PRODUTO", "VENDA", "ARROZ BRANCO TIPO 1 BOA VISTA 1KG", "16,20"})
    EXPECT_NE(pdf.find(text), std::string::npos) << text << "\n" << pdf;
  EXPECT_NE(pdf.find("Total de produtos: " + std::to_string(produtos)), std::string::npos) << pdf;

  const std::string csv = util::ReadTextFile(shop.File("lista.csv"));  // the type's extension added
  // Texts are quoted and the price is not: its decimal comma cannot be taken for a separator,
  // because fields are parted by semicolons.
  EXPECT_EQ(csv.rfind("ID;PRODUTO;VENDA\r\n\"1\";\"ARROZ BRANCO TIPO 1 BOA VISTA 1KG\";16,20\r\n", 0), 0u);
  EXPECT_NE(util::ReadTextFile(shop.File("lista.html")).find("<td>ARROZ BRANCO TIPO 1 BOA VISTA 1KG</td>"),
            std::string::npos);
  EXPECT_TRUE(prompter.errors.empty());
}

// Calls the PDF writer directly with made-up rows, with no form or database, so that the length of
// the list is under the test's control.
TEST(ProductListPdfTest, LongListsRunOverPagesWithTheHeaderOnEach) {
  testsupport::TempDir folder;
  app::ProductListReport report;
  for (int i = 1; i <= 150; ++i)
    report.linhas.push_back({std::to_string(i), "PRODUTO " + std::to_string(i), util::Currency::FromInt(i)});
  app::SalvarProductListPdf(report, folder.File("longa.pdf"));
  // The page count is read from the file, so the checks below hold whatever number of rows fits a
  // page.
  const int pages = std::stoi(pdftest::InfoField(folder.File("longa.pdf"), "Pages"));
  EXPECT_GE(pages, 3);
  const std::string text = pdftest::Text(folder.File("longa.pdf"));
  EXPECT_NE(text.find("Página " + std::to_string(pages)), std::string::npos);
  // The last row and the total must survive the page breaks.
  EXPECT_NE(text.find("PRODUTO 150"), std::string::npos);
  EXPECT_NE(text.find("Total de produtos: 150"), std::string::npos);
  std::size_t headers = 0;
  // Counts each occurrence of the title, restarting one character after the last one found; one
  // per page makes the count equal `pages`.
  for (std::size_t at = text.find("LISTA DE PRODUTOS"); at != std::string::npos;
       at = text.find("LISTA DE PRODUTOS", at + 1))
    ++headers;
  EXPECT_EQ(static_cast<int>(headers), pages);
}

}  // namespace
