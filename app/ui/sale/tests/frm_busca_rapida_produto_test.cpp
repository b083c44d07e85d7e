// The quick-search form offscreen on the demo shop: choosing from a list, searching, and the
// list's columns.
#include "app/ui/sale/frm_busca_rapida_produto.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>

#include "app/core/tests/recording_prompter.h"
#include "app/ui/tests/whole_columns.h"
#include "testsupport/firebird_db.h"
#include "testsupport/temp_dir.h"

namespace {

// Builds the demo shop's database, an open connection and an error log for the tests below. The
// form is left to the tests themselves, since one of them first adds a product and another first
// runs a search.
class FrmBuscaRapidaTest : public ::testing::Test {
 protected:
  FrmBuscaRapidaTest() { connection.Open(database.Params()); }

  // The order of these members matters: errorLog is built from shop and prompter, so both stand
  // before it, and connection is destroyed before the database it is open on.
  testsupport::FirebirdDb database{{testsupport::FirebirdDb::DemoScript()}};
  db::Connection connection;
  RecordingPrompter prompter;
  testsupport::TempDir shop;
  ErrorLog errorLog{shop.Path(), prompter};
};

TEST_F(FrmBuscaRapidaTest, EnterOnTheListChoosesTheCurrentRow) {
  // The search runs outside the form, and its rows are handed over by MostrarResultado, so the
  // test can compare the choice with the same rows. At least three rows are required, so that Down
  // has somewhere to go.
  const db::ResultSet rows = ProductSearch(connection, true).Search("DESCRICAO", "ARROZ BRANCO");
  ASSERT_GT(rows.RowCount(), 2u);
  TFrm_Busca_Rapida_Produto form(connection, prompter, errorLog);
  form.MostrarResultado(rows, "DESCRICAO", "ARROZ BRANCO");
  form.show();
  // Qt gives the keyboard focus only inside the active window, so this has to come before setFocus
  // and the key clicks.
  QApplication::setActiveWindow(&form);
  form.dbgLista->setFocus();
  EXPECT_TRUE(form.Presenter().registroEncontrado);
  EXPECT_EQ(form.dbgLista->model()->rowCount(), static_cast<int>(rows.RowCount()));
  EXPECT_EQ(form.dbgLista->model()->headerData(3, Qt::Horizontal).toString(), "Venda");
  // The list opens with its first row current; one Down makes row 1 current, so Return must choose
  // rows(1), not rows(0).
  QTest::keyClick(form.dbgLista, Qt::Key_Down);
  QTest::keyClick(form.dbgLista, Qt::Key_Return);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  ASSERT_TRUE(form.Escolhido().has_value());
  EXPECT_EQ(form.Escolhido()->codInterno, rows(1, "PRO_COD_INTERNO").AsString());
}

TEST_F(FrmBuscaRapidaTest, SearchesWithQuotesNothingFoundAndABadIndex) {
  TFrm_Busca_Rapida_Produto form(connection, prompter, errorLog);
  form.cbxIndice->setCurrentText("DESCRICAO");
  // The double quote and the percent sign must be taken as plain text: the search ends without an
  // error message and simply finds nothing.
  form.edtCampo->setText("TV 32\" %");
  form.btnPesquisarClick();
  EXPECT_FALSE(form.Presenter().registroEncontrado);  // nothing found: every product is listed
  // 512 is the number of products in the demo shop, so the full list is recognised by its size.
  EXPECT_EQ(form.dbgLista->model()->rowCount(), 512);
  EXPECT_TRUE(prompter.errors.empty());
  // "1.234,50" matches; "1234.5" and an empty cell do not.
  const QRegularExpression money("^[0-9.]+,[0-9]{2}$");  // sale and counter prices: pt-BR, two decimals
  for (int row = 0; row < form.dbgLista->model()->rowCount(); ++row) {
    for (int column : {3, 4}) {
      const QString text = form.dbgLista->model()->index(row, column).data().toString();
      EXPECT_TRUE(money.match(text).hasMatch()) << column << ": " << text.toStdString();
    }
  }

  form.cbxIndice->setCurrentText("BARRAS");
  form.edtCampo->setText("7891007000017");
  form.btnPesquisarClick();
  EXPECT_TRUE(form.Presenter().registroEncontrado);
  EXPECT_EQ(form.dbgLista->model()->rowCount(), 1);

  // A combo box that is not editable ignores setCurrentText for a text outside its items, so it is
  // made editable to let the unknown index PRECO through.
  form.cbxIndice->setEditable(true);
  form.cbxIndice->setCurrentText("PRECO");
  form.btnPesquisarClick();
  EXPECT_EQ(prompter.errors, std::vector<std::string>{"Falha na Consulta - Indice Indicado Está Incorreto!"});
  // The refused search leaves the earlier result alone: the one product found by its bar code is
  // still listed and still counts as found.
  EXPECT_TRUE(form.Presenter().registroEncontrado);
  EXPECT_EQ(form.dbgLista->model()->rowCount(), 1);
}

TEST_F(FrmBuscaRapidaTest, BarCodesShowAsStoredAndWhole) {
  // A 14-digit code is far beyond 32 bits (at most 4294967295), so it shows whether the number
  // survives the way from the table to the cell.
  connection.Execute(
      "INSERT INTO PRODUTO (PRO_ID, NCM_ID, EMB_ID, PRO_COD_INTERNO, PRO_DESCRICAO, PRO_COD_BARRAS) "
      "VALUES (9001, 1, 1, '9001', 'CAIXA COM 12', 17891049001238)");  // a GTIN-14
  TFrm_Busca_Rapida_Produto form(connection, prompter, errorLog);
  form.resize(1115, 381);
  form.show();
  constexpr int kBarras = 5;
  struct Case {
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {{"7891007000017", "7891007000017"}, {"17891049001238", "17891049001238"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    form.cbxIndice->setCurrentText("BARRAS");
    form.edtCampo->setText(c.typed);
    form.btnPesquisarClick();
    ASSERT_EQ(form.dbgLista->model()->rowCount(), 1);
    ASSERT_EQ(form.dbgLista->model()->headerData(kBarras, Qt::Horizontal).toString(), "Barras");
    const QModelIndex cell = form.dbgLista->model()->index(0, kBarras);
    EXPECT_EQ(cell.data().toString().toStdString(), c.shown);
    // A code is read as text and not as an amount, so it must not be aligned to the right like a
    // number.
    EXPECT_FALSE(cell.data(Qt::TextAlignmentRole).value<Qt::Alignment>().testFlag(Qt::AlignRight));
    EXPECT_FALSE(form.dbgLista->wordWrap());
    // The item view draws a cell's text inside a margin on each side; shorter, it would be cut.
    const int margin = form.dbgLista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, form.dbgLista) + 1;
    // A text 98 pixels wide with a margin of 3 needs a column of at least 98 + 2 * 3 = 104 pixels.
    EXPECT_GE(form.dbgLista->columnWidth(kBarras), form.dbgLista->fontMetrics().horizontalAdvance(c.shown) + 2 * margin)
        << "cut";
  }
  form.edtCampo->setText("ZZZ");  // nothing found: every product, every code as its digits
  form.btnPesquisarClick();
  // This refuses an exponent such as 1.789E+13, a thousands separator and an empty cell.
  const QRegularExpression digits("^[0-9]+$");
  for (int row = 0; row < form.dbgLista->model()->rowCount(); ++row) {
    const QString text = form.dbgLista->model()->index(row, kBarras).data().toString();
    EXPECT_TRUE(digits.match(text).hasMatch()) << row << ": " << text.toStdString();
  }
}

// At its own size, every product listed: every column whole but the description, which
// takes the room the others leave, and nothing scrolled out of view sideways.
TEST_F(FrmBuscaRapidaTest, TheDescriptionTakesTheRoomTheOtherColumnsLeave) {
  TFrm_Busca_Rapida_Produto form(connection, prompter, errorLog);
  form.show();
  form.cbxIndice->setCurrentText("DESCRICAO");
  form.edtCampo->setText("ARROZ BRANCO");
  form.btnPesquisarClick();
  ASSERT_GT(form.dbgLista->model()->rowCount(), 1);
  QApplication::processEvents();  // the columns take their content's width as the list shows
  constexpr int kProduto = 1;
  EXPECT_TRUE(guitest::ShowsEveryColumnWhole(*form.dbgLista, kProduto));
  EXPECT_TRUE(guitest::FillsItsWidth(*form.dbgLista));
  // sizeHintForColumn is public in QAbstractItemView but protected in QTableView, so it is called
  // through a reference to the base class.
  const QAbstractItemView& view = *form.dbgLista;
  EXPECT_GE(form.dbgLista->columnWidth(kProduto), view.sizeHintForColumn(kProduto)) << "the description cut";
}

TEST_F(FrmBuscaRapidaTest, LiveSearchListsOnlyTheMatchesOfWhatIsTyped) {
  TFrm_Busca_Rapida_Produto form(connection, prompter, errorLog);
  form.cbxIndice->setCurrentText("DESCRICAO");
  // No search command is called here: typing alone must fill the list. The lower-case "arroz b"
  // has to find descriptions that start with "ARROZ B".
  QTest::keyClicks(form.edtCampo, "arroz b");
  const int matches = form.dbgLista->model()->rowCount();
  EXPECT_GT(matches, 0);
  // Fewer rows than the whole shop proves that the typed text narrowed the list.
  EXPECT_LT(matches, 512);
  for (int row = 0; row < matches; ++row) {
    EXPECT_TRUE(form.dbgLista->model()->index(row, 1).data().toString().startsWith("ARROZ B"));
  }
  // The keys are added to the text already there, so the field now holds "arroz bzz".
  QTest::keyClicks(form.edtCampo, "zz");  // no product: an empty list, not every product
  EXPECT_EQ(form.dbgLista->model()->rowCount(), 0);
  EXPECT_TRUE(prompter.errors.empty());
}

}  // namespace
