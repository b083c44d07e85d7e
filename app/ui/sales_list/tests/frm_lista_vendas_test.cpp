// The sales list driven from the keyboard, offscreen, on the demo database with the sale
// fixture: F5 with and without filters, F4 answered "Sim", F2 and Esc; its buttons' texts.
#include "app/ui/sales_list/frm_lista_vendas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <utility>

#include "app/core/nfce/nfce_issuer.h"
#include "app/core/sales_list/tests/day_of_sales.h"
#include "app/core/tests/sale_screen_fixture.h"
#include "app/ui/tests/whole_columns.h"
#include "nfe/danfce_class.h"
#include "testsupport/fake_timing.h"

namespace {

// Stands in for the printer and keeps the order number of every ticket sent to it, so a test can
// tell which sale was printed.
class KeptTicketNumbers : public app::TicketPrinter {
 public:
  void Imprimir(const app::TicketData& ticket) override { printed.push_back(ticket.cupPedido); }
  std::vector<std::string> printed;
};

// SalesList needs something that opens its window; the tests build the window themselves, so
// opening does nothing here.
class NoDialog : public app::SalesListDialog {
 public:
  void Executar(app::SalesList&) override {}
};

// Adds a day of sales to the sale fixture and shows the list window over it. The sales go in after
// the window is built, which is early enough because the window lists nothing until a search.
class FrmListaVendasTest : public SaleScreenFixture {
 protected:
  FrmListaVendasTest() {
    sales_list_test::InsertDayOfSales(connection);
    form.show();
    QApplication::setActiveWindow(&form);
  }

  // Reads the text as the grid displays it, already formatted, and not the stored value.
  QString Cell(int row, int column) const { return form.qLista().index(row, column).data().toString(); }
  // Replaces the field's content and presses no Enter, so nothing is searched until the test sends
  // F5. An empty text just clears the field.
  static void Type(QLineEdit* field, const char* text) {
    field->setFocus();
    field->clear();
    QTest::keyClicks(field, text);
  }

  // These members are built in the order in which they use each other: danfce for the issuer, then
  // the issuer, ticket and dialog for the list, and the list for the form.
  TZOViNFeDANFCEClass danfce;
  app::ZOViNfceIssuer issuer{connection, errorLog, shop.Path(), danfce};
  KeptTicketNumbers ticket;
  NoDialog dialog;
  app::SalesList list{connection, prompter, issuer, ticket, dialog, shop.Path()};
  TFrm_Lista_Vendas form{list, errorLog};
};

TEST_F(FrmListaVendasTest, EachButtonShowsItsKeyAndCommandWhole) {
  const std::pair<QPushButton*, QString> buttons[] = {
      {form.btnImprimir, "F2 Imprimir"}, {form.btnCancelar, "F4 Cancelar"}, {form.btnPesquisar, "F5 Pesquisar"}};
  // Checked first, because a window larger than the screen would make the button widths say
  // nothing about what the operator sees.
  ASSERT_TRUE(QApplication::primaryScreen()->availableGeometry().contains(form.frameGeometry()));
  for (const auto& [button, text] : buttons) {
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(button->text(), text);
    // The size hint is the width the button needs for its text and padding; any narrower and the
    // text would be cut.
    EXPECT_GE(button->width(), button->sizeHint().width());
  }
}

TEST_F(FrmListaVendasTest, F5WithEmptyFieldsListsTheTenNewestSalesAndTheAuthorisedTotal) {
  EXPECT_EQ(form.windowTitle(), "LISTA DE VENDAS");
  EXPECT_EQ(form.qLista().rowCount(), 0);
  form.edtPedido->setFocus();
  QTest::keyClick(form.edtPedido, Qt::Key_F5);
  ASSERT_EQ(form.qLista().rowCount(), 10);
  const char* captions[] = {"Cupom", "NFCe", "Data", "R$ Venda", "Status"};
  for (int column = 0; column < 5; ++column)
    EXPECT_EQ(form.qLista().headerData(column, Qt::Horizontal).toString(), captions[column]);
  // The newest sale comes first and the numbers go down by one: row 0 is sale 12 and row 9 is sale
  // 12 - 9 = 3.
  EXPECT_EQ(Cell(0, 0), "12");
  EXPECT_EQ(Cell(0, 1), "0");
  EXPECT_EQ(Cell(0, 2), "10/03/2026 19:00:00");
  EXPECT_EQ(Cell(0, 3), "120,00");
  EXPECT_EQ(Cell(0, 4), "Emitido");
  EXPECT_EQ(Cell(9, 0), "3");
  // Sale 12 is only "Emitido", so its 120,00 stays out. With values of ten times the number, as
  // sale 12 has, the five add up to 110 + 90 + 70 + 50 + 30 = 350.
  EXPECT_EQ(form.edtTotal->text(), "350,00");  // 11, 9, 7, 5 and 3
  EXPECT_EQ(form.dbgItem->currentIndex().row(), 0);

  Type(form.edtPedido, "2");
  QTest::keyClick(form.edtPedido, Qt::Key_F5);
  ASSERT_EQ(form.qLista().rowCount(), 1);
  EXPECT_EQ(Cell(0, 0), "2");
  // Sale 2 is listed but is not among the authorised ones, so the total goes back to zero.
  EXPECT_EQ(form.edtTotal->text(), "0,00");

  Type(form.edtPedido, "2X");
  QTest::keyClick(form.edtPedido, Qt::Key_F5);
  EXPECT_EQ(prompter.warnings, std::vector<std::string>{"Número do pedido inválido: 2X"});
  // The refused number leaves the earlier list in place, still with sale 2 alone.
  EXPECT_EQ(form.qLista().rowCount(), 1);

  // The order number is emptied first, so that the search goes by the days alone.
  Type(form.edtPedido, "");
  // Only the digits are typed; the field's mask supplies the slashes.
  Type(form.edtIni, "10032026");
  Type(form.edtFim, "10032026");
  QTest::keyClick(form.edtFim, Qt::Key_F5);
  EXPECT_EQ(form.edtIni->text(), "10/03/2026");
  EXPECT_EQ(form.qLista().rowCount(), 10);
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(FrmListaVendasTest, F4AnsweredSimCancelsTheSelectedSaleAndF2PrintsItAgain) {
  form.dbgItem->setFocus();
  QTest::keyClick(form.dbgItem, Qt::Key_F5);
  // The search leaves row 0 current, sale 12; two Downs pass sale 11 and stop at sale 10, on row
  // 2.
  QTest::keyClick(form.dbgItem, Qt::Key_Down);
  QTest::keyClick(form.dbgItem, Qt::Key_Down);
  ASSERT_EQ(Cell(form.dbgItem->currentIndex().row(), 0), "10");
  // The question is answered no: the sale must keep its status.
  prompter.answers = {false};
  QTest::keyClick(form.dbgItem, Qt::Key_F4);
  EXPECT_EQ(Cell(2, 4), "Emitido");

  prompter.answers = {true};
  QTest::keyClick(form.dbgItem, Qt::Key_F4);
  // The same question was asked both times, so a refusal is not remembered.
  EXPECT_EQ(prompter.questions, std::vector<std::string>(2, "Deseja Cancelar a Venda Selecionada?"));
  // Read from the table itself, so the cancellation is known to be stored and not just shown in
  // the grid.
  EXPECT_EQ(connection.Execute("SELECT cup_status FROM nfce WHERE cup_id = 10")(0, "CUP_STATUS").AsString(),
            "Cancelado");
  EXPECT_EQ(Cell(2, 4), "Cancelado");
  EXPECT_TRUE(prompter.errors.empty());

  // Showing the list again after the command keeps the same sale selected, which the F2 below
  // depends on.
  EXPECT_EQ(Cell(form.dbgItem->currentIndex().row(), 0), "10");

  // F2 on the grid: the selected sale, without NFC-e, has its ticket printed again.
  testsupport::ScopedFakeTiming timing;
  QTest::keyClick(form.dbgItem, Qt::Key_F2);
  EXPECT_EQ(ticket.printed, std::vector<std::string>{"10"});
  QTest::keyClick(form.dbgItem, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(FrmListaVendasTest, TheArrowsMoveTheGridFromTheFilterFields) {
  form.edtPedido->setFocus();
  QTest::keyClick(form.edtPedido, Qt::Key_F5);
  ASSERT_EQ(form.qLista().rowCount(), 10);
  // The steps follow on from one another, each starting at the row where the last one ended: 0 + 2
  // = 2, then 2 - 3 stops at 0, then 0 + 1 = 1, then 1 + 12 stops at 9.
  struct Step {
    QLineEdit* field;
    Qt::Key key;
    int times;
    int row;  // selected after
  };
  const Step steps[] = {
      {form.edtPedido, Qt::Key_Down, 2, 2},
      {form.edtPedido, Qt::Key_Up, 3, 0},  // not above the first
      {form.edtIni, Qt::Key_Down, 1, 1},
      {form.edtFim, Qt::Key_Down, 12, 9},  // not below the last
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.field->objectName().toStdString() + " " + std::to_string(step.times));
    step.field->setFocus();
    for (int i = 0; i < step.times; ++i) QTest::keyClick(step.field, step.key);
    EXPECT_EQ(form.dbgItem->currentIndex().row(), step.row);
    // The arrows move the selection without taking the focus, so typing in the filter can go on.
    EXPECT_TRUE(step.field->hasFocus());
  }
  // The selected row is the one F2 prints: sale 3, the last listed, without NFC-e.
  testsupport::ScopedFakeTiming timing;
  QTest::keyClick(form.edtFim, Qt::Key_F2);
  EXPECT_EQ(ticket.printed, std::vector<std::string>{"3"});
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(FrmListaVendasTest, EveryColumnShowsItsContentOnATillsScreen) {
  ASSERT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(form.frameGeometry()));
  QTest::keyClick(form.edtPedido, Qt::Key_F5);
  // Without this check an empty grid, which has nothing to cut, could pass the next one.
  ASSERT_EQ(form.qLista().rowCount(), 10);
  EXPECT_TRUE(guitest::ShowsEveryColumnWhole(*form.dbgItem));
}

}  // namespace
