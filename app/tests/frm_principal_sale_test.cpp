// The sale screen driven from the keyboard, offscreen, on a real shop database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <functional>

#include "app/checkout.h"
#include "app/core/tests/open_register.h"
#include "app/core/tests/recording_prompter.h"
#include "app/core/tests/stock_server_process.h"
#include "app/tests/supervisor_release.h"
#include "app/tests/till_screen.h"
#include "app/ui/cash/frm_motivo_op_caixa.h"
#include "app/ui/finish/frm_cad_pagamentos_pdv.h"
#include "app/ui/sale/frm_consultar_item.h"
#include "app/ui/sale/frm_liberar.h"
#include "app/ui/sale/frm_principal.h"
#include "app/ui/tests/pdf_text.h"
#include "app/ui/tests/when_modal.h"
#include "app/ui/tests/whole_columns.h"
#include "testsupport/fake_timing.h"
#include "testsupport/firebird_db.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"

namespace {

using guitest::WhenModal;

// Builds a complete checkout on a fresh demo database and leaves the sale screen shown, with a
// sale open and the cursor in the code field. The tests send keys to the form's own widgets, then
// compare three things: what the screen shows, what the `prompter` recorded, and what the database
// holds. `connection` is the checkout's own connection, so the queries see the sale as the screen
// wrote it. Dialogs are answered by handlers that are set up before the key that opens them.
class FrmPrincipalSaleTest : public ::testing::Test {
 protected:
  // The steps build on each other: the connection opens before anything queries it, and the
  // operator and the registers are in place before `iniciar_venda` starts the sale. Activating the
  // window comes before the focus, because `hasFocus` is true only for a widget of the active
  // window. Operator 2 is left out of the register loop, and the opening box tests depend on that.
  FrmPrincipalSaleTest() {
    connection.Open(database.Params());
    form.Operador() = {3, "SUPERVISOR"};
    // The demo shop controls its register: the operators these tests sell as open theirs.
    for (int venId : {1, 3}) OpenRegister(connection, venId);
    form.iniciar_venda();
    form.show();
    QApplication::setActiveWindow(&form);
    form.edtCod_Produto->setFocus();
  }

  // Counts the rows of the sale whose number the screen shows at that moment. Once a sale has
  // ended or been cancelled the label holds the next number, so a test that wants the old sale
  // must keep its number and query by it.
  std::int64_t ItemsInDatabase() {
    return connection
        .Execute("SELECT COUNT(*) AS n FROM item_nfce WHERE cup_id = ?", {form.lblIDVenda->text().toStdString()})(0,
                                                                                                                  "N")
        .AsInteger();
  }

  // Typed key by key (ASCII texts), then Enter.
  void Type(QWidget* field, const char* text) {
    // The keys go straight to `field` without moving the focus there first, so a test that starts
    // in another field calls `setFocus` itself. Text that is selected in the field is replaced by
    // the first key.
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
  }

  // The "DIVERSOS" product: code 9000, no price of its own.
  void AddDiversos() {
    // The zero price is what makes the screen stop at the price field for this product instead of
    // ringing it after the quantity.
    connection.Execute(
        "INSERT INTO PRODUTO (PRO_ID, NCM_ID, EMB_ID, PRO_COD_INTERNO, PRO_DESCRICAO, PRO_VLR_VENDA) "
        "VALUES (9000, 1, 1, '9000', 'DIVERSOS', 0)");
  }
  // Ends with the cursor in the price field and nothing written yet; the callers assert that focus
  // before they type a price.
  void TypeDiversosUpToThePrice(const char* quantity) {
    AddDiversos();
    Type(form.edtCod_Produto, "9000");
    Type(form.edtQtd_Produto, quantity);
  }

  // The order of these members matters, since each is built from those above it: the error log
  // needs the folder and the prompter, the checkout needs both of them and the log, and the form
  // needs the checkout. Destruction runs backwards, so the form goes before the checkout it refers
  // to, and the database goes last.
  testsupport::FirebirdDb database{{testsupport::FirebirdDb::DemoScript()}};
  testsupport::TempDir shop;
  RecordingPrompter prompter;
  ErrorLog errorLog{shop.Path(), prompter};
  app::Checkout checkout{shop.Path(), errorLog, prompter};
  db::Connection& connection = checkout.Conexoes().uniConexao;
  TFrm_Principal form{checkout.Principal()};
};

// Covers the two kinds of code that ring with a single Enter: a plain bar code, which sells a
// quantity of 1, and a scale label, which carries the amount to pay and leaves the quantity to be
// worked out.
TEST_F(FrmPrincipalSaleTest, ABarCodeAndEnterSellTheItem) {
  ASSERT_FALSE(form.lblIDVenda->text().isEmpty());
  EXPECT_EQ(form.edtTotal->text(), "R$ 0,00");
  Type(form.edtCod_Produto, "7891007000017");
  ASSERT_EQ(form.ItemModel().rowCount(), 1);
  EXPECT_EQ(form.ItemModel().index(0, 1).data().toString(), "ARROZ BRANCO TIPO 1 BOA VISTA 1KG");
  EXPECT_EQ(form.ItemModel().index(0, 2).data().toString(), "1,000");
  EXPECT_EQ(form.ItemModel().index(0, 3).data().toString(), "16,20");
  EXPECT_EQ(ItemsInDatabase(), 1);
  EXPECT_EQ(form.edtTotal->text(), "R$ 16,20");
  EXPECT_TRUE(form.edtCod_Produto->text().isEmpty());
  EXPECT_TRUE(form.edtCod_Produto->hasFocus());

  // The quantity comes from dividing the label's amount by the unit price: 15,90 / 5,15 =
  // 3,0873..., kept as 3,087. The total still grows by exactly the label's amount, 16,20 + 15,90 =
  // 32,10.
  Type(form.edtCod_Produto, "2001230015907");  // label: 15,90 of product 123 at 5,15 a unit
  ASSERT_EQ(form.ItemModel().rowCount(), 2);
  EXPECT_EQ(form.ItemModel().index(1, 2).data().toString(), "3,087");
  EXPECT_EQ(form.edtTotal->text(), "R$ 32,10");
  EXPECT_TRUE(prompter.errors.empty());
}

// Maximised on a till's screen, as the checkout shows it: the product's description whole,
// the grid's width used and the other columns at their design widths, also once the rows
// need a scroll bar.
TEST_F(FrmPrincipalSaleTest, TheProductColumnTakesTheRoomTheOtherColumnsLeave) {
  form.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  form.showMaximized();
  // Lets the pending resize and layout events run, so that the column widths measured below are
  // those of the maximised window.
  QApplication::processEvents();
  // Run twice, without and with the scroll bar. Columns 0, 2, 3 and 4 must keep 60 + 60 + 85 + 95
  // = 300 pixels both times, so the room the bar takes can come only out of column 1, the
  // description.
  const auto laidOut = [this] {
    EXPECT_TRUE(guitest::ShowsEveryColumnWhole(*form.dbgItem));
    EXPECT_TRUE(guitest::FillsItsWidth(*form.dbgItem));
    const QTableView& grid = *form.dbgItem;
    EXPECT_EQ((std::vector<int>{grid.columnWidth(0), grid.columnWidth(2), grid.columnWidth(3), grid.columnWidth(4)}),
              (std::vector<int>{60, 60, 85, 95}));
  };
  Type(form.edtCod_Produto, "7891007000017");
  ASSERT_EQ(form.ItemModel().rowCount(), 1);
  laidOut();
  // Each pass rings one more item until the rows no longer fit. The cap of 40 rows ends the loop
  // if the bar never shows, and the assertion after it then reports that.
  while (!form.dbgItem->verticalScrollBar()->isVisible() && form.ItemModel().rowCount() < 40) {
    Type(form.edtCod_Produto, "1");
  }
  ASSERT_TRUE(form.dbgItem->verticalScrollBar()->isVisible());
  laidOut();
}

// A product with a price of its own needs no stop at the price field: the description fills in
// code and price, and Enter in the quantity rings the item.
TEST_F(FrmPrincipalSaleTest, DescriptionThenQuantityThenThePriceField) {
  form.edtProduto->setFocus();
  Type(form.edtProduto, "EXTRAFORTE SOLAR 250G");
  EXPECT_EQ(form.edtCod_Produto->text(), "54");
  EXPECT_EQ(form.edtVlr_Produto->text(), "33,51");
  EXPECT_TRUE(form.edtQtd_Produto->hasFocus());
  EXPECT_EQ(ItemsInDatabase(), 0);
  // With the letter dropped the quantity is 3, so the total is 3 x 33,51 = 100,53.
  Type(form.edtQtd_Produto, "3x");  // replaces the "0,0000" shown; a letter is not taken
  EXPECT_EQ(ItemsInDatabase(), 1);
  EXPECT_EQ(form.edtTotal->text(), "R$ 100,53");
  EXPECT_TRUE(form.edtCod_Produto->hasFocus());
}

// Guards the third decimal of a typed weight while the quantity field is showing only two. 0,347 x
// 33,51 = 11,628, charged as 11,63; a weight rounded to 0,35 would have cost 11,73.
TEST_F(FrmPrincipalSaleTest, ATypedWeightIsChargedAsTypedAfterAScaleLabel) {
  Type(form.edtCod_Produto, "2001230015907");  // a scale label: the field then shows two decimals
  form.edtProduto->setFocus();
  Type(form.edtProduto, "EXTRAFORTE SOLAR 250G");  // 33,51 a unit
  ASSERT_TRUE(form.edtQtd_Produto->hasFocus());
  Type(form.edtQtd_Produto, "0,347");
  ASSERT_EQ(form.ItemModel().rowCount(), 2);
  EXPECT_EQ(form.ItemModel().index(1, 2).data().toString(), "0,347");
  EXPECT_EQ(form.ItemModel().index(1, 4).data().toString(), "11,63");
  // The label's 15,90 plus the 11,63 of the typed weight.
  EXPECT_EQ(form.edtTotal->text(), "R$ 27,53");
  EXPECT_TRUE(prompter.errors.empty());
}

// Follows the longer path of a product without a price: code, quantity, then price, with nothing
// written until the last Enter.
TEST_F(FrmPrincipalSaleTest, DiversosTakesTheQuantityAndPriceTypedOverTheShownValues) {
  AddDiversos();
  Type(form.edtCod_Produto, "9000");
  EXPECT_EQ(form.edtProduto->text(), "DIVERSOS");
  EXPECT_TRUE(form.edtQtd_Produto->hasFocus());
  Type(form.edtQtd_Produto, "2");
  // Enter in the quantity only moves on here, and the price field is opened for typing. It is
  // read-only again once the item has been rung, so the next product's price cannot be typed over.
  EXPECT_TRUE(form.edtVlr_Produto->hasFocus());
  EXPECT_FALSE(form.edtVlr_Produto->isReadOnly());
  EXPECT_EQ(ItemsInDatabase(), 0);
  Type(form.edtVlr_Produto, "7,50");
  EXPECT_EQ(ItemsInDatabase(), 1);
  EXPECT_EQ(form.ItemModel().index(0, 2).data().toString(), "2,000");
  EXPECT_EQ(form.ItemModel().index(0, 3).data().toString(), "7,50");
  EXPECT_EQ(form.edtTotal->text(), "R$ 15,00");
  EXPECT_TRUE(form.edtVlr_Produto->isReadOnly());
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(FrmPrincipalSaleTest, TheDiversosPriceFieldTakesOnlyANumber) {
  TypeDiversosUpToThePrice("1");
  ASSERT_TRUE(form.edtVlr_Produto->hasFocus());
  // The point groups thousands and the comma marks the decimals, so the price is 1234,50 and, for
  // a quantity of 1, so is the total.
  Type(form.edtVlr_Produto, "1.2x34,5");  // the letter is not taken: 1.234,5
  EXPECT_EQ(ItemsInDatabase(), 1);
  EXPECT_EQ(form.edtTotal->text(), "R$ 1.234,50");
  EXPECT_TRUE(prompter.errors.empty());
}

// An amount too large is answered with a warning and not an error, writes no row and leaves the
// product waiting for another price.
TEST_F(FrmPrincipalSaleTest, ADiversosPriceBeyondMoneyIsRefusedAndTheScreenGoesOn) {
  TypeDiversosUpToThePrice("2");
  ASSERT_TRUE(form.edtVlr_Produto->hasFocus());
  Type(form.edtVlr_Produto, "999999999999999");
  EXPECT_EQ(prompter.warnings, std::vector<std::string>{"Valor do Produto Fora do Limite!"});
  EXPECT_EQ(ItemsInDatabase(), 0);
  EXPECT_TRUE(form.edtVlr_Produto->hasFocus());
  // The refused figure is gone and the 0,00 in its place is selected, so the next price needs no
  // erasing: 2 x 7,50 = 15,00.
  EXPECT_EQ(form.edtVlr_Produto->selectedText(), "0,00");

  Type(form.edtVlr_Produto, "7,50");  // typed over the selected value
  EXPECT_EQ(ItemsInDatabase(), 1);
  EXPECT_EQ(form.edtTotal->text(), "R$ 15,00");
  EXPECT_TRUE(form.edtCod_Produto->hasFocus());
  Type(form.edtCod_Produto, "7891007000017");  // and the next item sells as ever
  EXPECT_EQ(ItemsInDatabase(), 2);
  // 15,00 plus the 16,20 of the rice; the refused price has left nothing behind in the total.
  EXPECT_EQ(form.edtTotal->text(), "R$ 31,20");
  EXPECT_EQ(prompter.warnings.size(), 1u);
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(FrmPrincipalSaleTest, KeysOfTheMenu) {
  // The same key switches the return mode on and off, and the message panel is how the cashier
  // sees which it is.
  QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
  EXPECT_TRUE(form.pnlMsgUsuario->isVisible());
  EXPECT_EQ(form.lblmsgUsuario->text(), "MODO DEVOLUÇÃO ATIVO");
  QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
  EXPECT_FALSE(form.pnlMsgUsuario->isVisible());

  QTest::keyClick(&form, Qt::Key_F4);  // no items: nothing to remove, nothing asked
  EXPECT_TRUE(prompter.warnings.empty());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  QTest::keyClick(&form, Qt::Key_F12);  // no items: nothing
  EXPECT_TRUE(prompter.questions.empty());
  // Kept before F12 because cancelling moves the label on to a new sale; the status is then read
  // by this old number.
  const QString sale = form.lblIDVenda->text();
  Type(form.edtCod_Produto, "1");
  prompter.answer = true;
  QTest::keyClick(&form, Qt::Key_F12);
  EXPECT_EQ(prompter.questions, std::vector<std::string>{"Deseja Cancelar a Venda Atual?"});
  EXPECT_NE(form.lblIDVenda->text(), sale);
  EXPECT_EQ(form.ItemModel().rowCount(), 0);
  EXPECT_EQ(form.edtTotal->text(), "R$ 0,00");
  EXPECT_EQ(connection.Execute("SELECT cup_status FROM nfce WHERE cup_id = ?", {sale.toStdString()})(0, "CUP_STATUS")
                .AsString(),
            "Cancelado");
}

// Two dialogs follow each other on one key press, the release and then the item to remove, so both
// handlers are registered before F4. Product 1 is rung first and last, which lets the test tell
// which of its two rows is taken out.
TEST_F(FrmPrincipalSaleTest, F4AsksTheSupervisorThenTheItemAndRemovesItsLatestRow) {
  form.Operador() = {1, "CAIXA1"};
  for (const char* code : {"1", "2", "1"}) Type(form.edtCod_Produto, code);
  ASSERT_EQ(form.ItemModel().rowCount(), 3);
  bool released = false;
  bool named = false;
  QString title;
  // Starts as true, the opposite of what is expected, so a handler that never ran cannot pass for
  // a hidden price. The two flags above start as false for the same reason.
  bool priceShown = true;
  QString openedWith;
  WhenModal<TFrm_Liberar>(
      [&](TFrm_Liberar* release) {
        title = release->pnlSuperior->text();
        AnswerAsSupervisor(release);
      },
      released);
  WhenModal<TFrm_Consultar_Item>(
      [&](TFrm_Consultar_Item* query) {
        priceShown = query->lblValor->isVisible();
        openedWith = query->windowTitle() + ": " + query->edtCod_Produto->text() + " " + query->edtProduto->text();
        TypeInto(query->edtCod_Produto, "1");
      },
      named);
  QTest::keyClick(&form, Qt::Key_F4);
  QApplication::setActiveWindow(&form);

  EXPECT_TRUE(released);
  EXPECT_TRUE(named);
  EXPECT_EQ(title, "Liberar Excluir");
  EXPECT_FALSE(priceShown);
  EXPECT_EQ(openedWith, "Retirar Item: 1 ARROZ BRANCO TIPO 1 BOA VISTA 1KG");  // the selected item, the last
  // The third row is the one that went: the rows left read 1 and 2, and the total falls from 43,34
  // (16,20 + 10,94 + 16,20) to 27,14.
  ASSERT_EQ(form.ItemModel().rowCount(), 2);
  EXPECT_EQ(form.ItemModel().index(0, 0).data().toString(), "1");
  EXPECT_EQ(form.ItemModel().index(1, 0).data().toString(), "2");
  EXPECT_EQ(form.edtTotal->text(), "R$ 27,14");
  EXPECT_EQ(ItemsInDatabase(), 2);
  EXPECT_EQ(form.focusWidget(), form.edtCod_Produto);
  EXPECT_TRUE(prompter.errors.empty());
}

// The discount applies to the row selected in the grid, not to the last item rung, and the release
// is asked for even though the operator here is SUPERVISOR.
TEST_F(FrmPrincipalSaleTest, F10DiscountsTheGridsCurrentRow) {
  Type(form.edtCod_Produto, "1");  // 16,20
  Type(form.edtCod_Produto, "2");  // 10,94, the current row after its insertion
  EXPECT_EQ(form.dbgItem->currentIndex().row(), 1);
  // Up is sent to the code field and still moves the grid's current row, so the cashier can choose
  // a row without leaving the field where codes are typed.
  QTest::keyClick(form.edtCod_Produto, Qt::Key_Up);  // from the code field, which keeps the keyboard
  EXPECT_EQ(form.dbgItem->currentIndex().row(), 0);
  EXPECT_TRUE(form.edtCod_Produto->hasFocus());
  bool released = false;
  WhenModal<TFrm_Liberar>(AnswerAsSupervisor, released);
  // Answers for the two input boxes in the order they open. The second is the percentage: 10% of
  // 16,20 is 1,62, which leaves a price of 14,58.
  prompter.inputs = {"1", "10"};
  QTest::keyClick(&form, Qt::Key_F10);
  QApplication::setActiveWindow(&form);

  EXPECT_TRUE(released);
  ASSERT_EQ(prompter.inputBoxes.size(), 2u);
  for (const RecordingPrompter::InputBox& box : prompter.inputBoxes)  // the boxes name the row, as F4's dialog does
    EXPECT_TRUE(box.prompt.starts_with("ITEM: 1 - ARROZ BRANCO TIPO 1 BOA VISTA 1KG\n")) << box.prompt;
  EXPECT_EQ(form.ItemModel().index(0, 3).data().toString(), "14,58");
  EXPECT_EQ(form.ItemModel().index(1, 3).data().toString(), "10,94");
  EXPECT_FALSE(form.dbgItem->isColumnHidden(5));
  EXPECT_EQ(form.ItemModel().index(0, 5).data().toString(), "10,00");
  EXPECT_EQ(form.ItemModel().index(0, 6).data().toString(), "1,62");
  EXPECT_EQ(form.dbgItem->currentIndex().row(), 0);
  // 14,58 for the discounted row plus the 10,94 of the other, whose price has not changed.
  EXPECT_EQ(form.edtTotal->text(), "R$ 25,52");
  EXPECT_TRUE(prompter.errors.empty());
}

// The payments screen the sale screen opened, made the active window.
TFrm_Cad_Pagamentos_PDV* PaymentsScreen() {
  // The cast gives null both when no dialog is open and when the open one is of another type, so
  // callers assert the result before using it.
  auto* screen = dynamic_cast<TFrm_Cad_Pagamentos_PDV*>(QApplication::activeModalWidget());
  if (screen) QApplication::setActiveWindow(screen);
  return screen;
}

// Opens the payments screen twice on the same sale, first to leave it and then to pay. The timer
// is set before each F2 because the key press returns only after the payments screen has closed,
// so the answer has to come from inside the dialog's event loop.
TEST_F(FrmPrincipalSaleTest, F2EndsTheSaleThroughThePaymentsScreenAndOpensTheNext) {
  testsupport::ScopedFakeTiming timing;  // the ticket's wait before printing
  checkout.Ticket().SetPdfOutput(shop.File("ticket.pdf"));
  const QString sale = form.lblIDVenda->text();
  Type(form.edtCod_Produto, "7891007000017");
  Type(form.edtCod_Produto, "7891007000017");
  ASSERT_EQ(form.edtTotal->text(), "R$ 32,40");

  // Esc first: back to the open sale, nothing written.
  QTimer::singleShot(0, [] {
    TFrm_Cad_Pagamentos_PDV* payments = PaymentsScreen();
    ASSERT_NE(payments, nullptr);
    QTest::keyClick(payments, Qt::Key_Escape);
  });
  QTest::keyClick(&form, Qt::Key_F2);
  QApplication::setActiveWindow(&form);
  EXPECT_EQ(form.lblIDVenda->text(), sale);
  EXPECT_EQ(form.focusWidget(), form.edtCod_Produto);
  // A sale that is still open has no status at all; NULL shows that leaving the payments screen
  // did not mark it as issued or cancelled.
  EXPECT_TRUE(connection.Execute("SELECT cup_status FROM nfce WHERE cup_id = ?", {sale.toStdString()})(0, "CUP_STATUS")
                  .IsNull());

  QStringList methods;
  QString change;
  // The amount handed over, asked for when the cash method is ticked below.
  prompter.inputs = {"50,00"};
  prompter.answers = {true};  // "Imprimir Cupom?"
  QTimer::singleShot(0, [&] {
    TFrm_Cad_Pagamentos_PDV* payments = PaymentsScreen();
    ASSERT_NE(payments, nullptr);
    for (int i = 0; i < payments->clbPagamentos->count(); ++i) methods << payments->clbPagamentos->item(i)->text();
    EXPECT_EQ(payments->edtTotal->text(), "32,40");
    // Item 0 is DINHEIRO, as the list checked further down confirms. Ticking it takes the 50,00
    // from the input box at once, so the change can be read on the next line: 50,00 - 32,40 =
    // 17,60.
    payments->clbPagamentos->item(0)->setCheckState(Qt::Checked);
    change = payments->edtTroco->text();
    QTest::keyClick(payments, Qt::Key_F2);
  });
  QTest::keyClick(&form, Qt::Key_F2);
  QApplication::setActiveWindow(&form);

  EXPECT_EQ(methods, (QStringList{"DINHEIRO", "CREDITO", "DEBITO", "PIX", "CREDIARIO"}));
  EXPECT_EQ(change, "17,60");
  // A single box over both visits: the one left with Esc asked for no amount.
  EXPECT_EQ(prompter.inputBoxes.size(), 1u);
  EXPECT_EQ(prompter.questions, std::vector<std::string>{"Imprimir Cupom?"});
  EXPECT_TRUE(prompter.errors.empty()) << prompter.errors[0];
  const db::ResultSet row =
      connection.Execute("SELECT cup_status, cup_tot_cupom, cup_tot_recebido, cup_tot_troco FROM nfce WHERE cup_id = ?",
                         {sale.toStdString()});
  EXPECT_EQ(row(0, "CUP_STATUS").AsString(), "Emitido");
  EXPECT_EQ(row(0, "CUP_TOT_CUPOM").AsCurrency(), util::Currency::Parse("32.4"));
  EXPECT_EQ(row(0, "CUP_TOT_RECEBIDO").AsCurrency(), util::Currency::Parse("50"));
  EXPECT_EQ(row(0, "CUP_TOT_TROCO").AsCurrency(), util::Currency::Parse("17.6"));
  // The receivable holds what the sale is worth, 32,40, and not the 50,00 handed over; the change
  // never enters it.
  const db::ResultSet receivables = connection.Execute(
      "SELECT cre_pagamento, cre_vlr_receber FROM receber WHERE cup_pedido = ?", {sale.toStdString()});
  ASSERT_EQ(receivables.RowCount(), 1u);
  EXPECT_EQ(receivables(0, "CRE_PAGAMENTO").AsString(), "DINHEIRO");
  EXPECT_EQ(receivables(0, "CRE_VLR_RECEBER").AsCurrency(), util::Currency::Parse("32.4"));
  // The figure is the demo shop's stock of this product after the two units sold here, so it has
  // to change along with the demo data or the quantity rung.
  EXPECT_EQ(connection.Execute("SELECT pro_qtd_estoque FROM produto WHERE pro_id = 1")(0, "PRO_QTD_ESTOQUE").AsDouble(),
            238);

  // The next sale is already open under a higher number, empty and with the cursor in the code
  // field.
  EXPECT_GT(form.lblIDVenda->text().toInt(), sale.toInt());
  EXPECT_EQ(form.ItemModel().rowCount(), 0);
  EXPECT_EQ(form.edtTotal->text(), "R$ 0,00");
  EXPECT_EQ(form.focusWidget(), form.edtCod_Produto);
  const std::string ticket = pdftest::Text(shop.File("ticket.pdf"));
  for (const char* expected : {"MERCADINHO BOA VISTA", "CONSUMIDOR", "ARROZ BRANCO TIPO 1 BOA VISTA 1KG",
                               "PGTO: DINHEIRO - R$: 32,40", "50,00", "17,60"}) {
    EXPECT_NE(ticket.find(expected), std::string::npos) << expected << "\n" << ticket;
  }
}

// The cash register on the sale screen: CAIXA2 has not opened theirs.
TEST_F(FrmPrincipalSaleTest, TheFirstItemOfTheDayShowsTheOpeningBoxThenSells) {
  // Operator 2 is the one whose register the fixture leaves closed, so the first item brings up
  // the opening box.
  form.Operador() = {2, "CAIXA2"};
  bool shown = false;
  QStringList reasons;
  bool refusedWithoutReason = false;
  WhenModal<TFrm_Motivo_Op_Caixa>(
      [&](TFrm_Motivo_Op_Caixa* box) {
        // The box is driven through both outcomes in one visit. Confirming without a reason must
        // leave it open; with reason 1, INICIO DIA, and an initial value of 150 the second click
        // closes it.
        for (int i = 0; i < box->cbxAbertura->count(); ++i) reasons << box->cbxAbertura->itemText(i);
        QTest::mouseClick(box->btnConfirmar, Qt::LeftButton);
        refusedWithoutReason = box->isVisible();
        box->cbxAbertura->setCurrentIndex(1);
        TypeInto(box->edtValor_Inicial, "150");
        QTest::mouseClick(box->btnConfirmar, Qt::LeftButton);
      },
      shown);
  Type(form.edtCod_Produto, "7891007000017");
  QApplication::setActiveWindow(&form);

  EXPECT_TRUE(shown);
  EXPECT_EQ(reasons, (QStringList{"ABERTURA CAIXA", "INICIO DIA"}));
  EXPECT_TRUE(refusedWithoutReason);
  // The order shows the flow: the closed register is announced first, then the refusal inside the
  // box.
  EXPECT_EQ(prompter.warnings,
            (std::vector<std::string>{"Caixa ainda não foi Iniciado", "É Necessário Informar um Motivo!"}));
  // The item that brought up the box is rung after the opening, without its code being typed
  // again.
  EXPECT_EQ(ItemsInDatabase(), 1);
  const db::ResultSet opening =
      connection.Execute("SELECT mcx_descricao, mcx_vlr_inicial, mcx_saldo_atual FROM mov_caixa WHERE ven_id = 2");
  ASSERT_EQ(opening.RowCount(), 1u);
  EXPECT_EQ(opening(0, "MCX_DESCRICAO").AsString(), "INICIO DIA");
  EXPECT_EQ(opening(0, "MCX_SALDO_ATUAL").AsCurrency(), util::Currency::Parse("150"));
  EXPECT_TRUE(prompter.errors.empty());
}

// Esc in the opening box leaves the register closed and the product in its fields: the
// cashier is told, once, that the item was not rung.
TEST_F(FrmPrincipalSaleTest, EscInTheFirstItemsOpeningBoxSaysTheItemWasNotRung) {
  form.Operador() = {2, "CAIXA2"};
  bool shown = false;
  WhenModal<TFrm_Motivo_Op_Caixa>([](TFrm_Motivo_Op_Caixa* box) { QTest::keyClick(box, Qt::Key_Escape); }, shown);
  Type(form.edtCod_Produto, "7891007000017");
  QApplication::setActiveWindow(&form);

  EXPECT_TRUE(shown);
  EXPECT_EQ(prompter.warnings, (std::vector<std::string>{"Caixa ainda não foi Iniciado",
                                                         "Caixa não foi Iniciado! O Item não foi Registrado."}));
  EXPECT_EQ(ItemsInDatabase(), 0);
  EXPECT_EQ(form.ItemModel().rowCount(), 0);
  // The description stays in the entry fields although neither the grid nor the database has a row
  // for it, which is why the second warning is needed.
  EXPECT_EQ(form.edtProduto->text(), "ARROZ BRANCO TIPO 1 BOA VISTA 1KG");
  EXPECT_EQ(form.focusWidget(), form.edtCod_Produto);
  EXPECT_EQ(connection.Execute("SELECT mcx_id FROM mov_caixa WHERE ven_id = 2").RowCount(), 0u);
  EXPECT_TRUE(prompter.errors.empty());
}

// Maximised on a till's screen, with the register not open: after Esc in the opening box the
// cashier types the next code where the cursor is and presses Enter. The code names the next
// product, shown in the fields with its quantity of 1, and the box is asked for again; it is
// never read as the quantity of the product before, and nothing is rung.
TEST_F(FrmPrincipalSaleTest, AfterEscInTheOpeningBoxTheNextCodeTypedNamesTheNextProduct) {
  // The real screen size comes first, so that the cursor ends up where it would at the till.
  guitest::ShowMaximisedOnTheTillsScreen(form);
  form.Operador() = {2, "CAIXA2"};
  int boxes = 0;
  // Registers a new handler for each round, since each code typed opens its own box. `boxes`
  // counts the visits and so proves that the second code asked again.
  const auto typeWithEscInTheBox = [&](const char* code) {
    WhenModal<TFrm_Motivo_Op_Caixa>([&boxes](TFrm_Motivo_Op_Caixa* box) {
      ++boxes;
      QTest::keyClick(box, Qt::Key_Escape);
    });
    // Takes the field that really has the cursor instead of naming the code field. If Esc left the
    // cursor in the quantity, the second code would land there and the checks below would fail.
    QWidget* cursor = QApplication::focusWidget();
    ASSERT_NE(cursor, nullptr);
    Type(cursor, code);
    QApplication::setActiveWindow(&form);
  };
  typeWithEscInTheBox("7891007000017");
  typeWithEscInTheBox("2");

  EXPECT_EQ(boxes, 2);
  // The field reads 2 alone: the new code replaced the earlier bar code and was not added to its
  // end.
  EXPECT_EQ(form.edtCod_Produto->text().toStdString(), "2");
  EXPECT_EQ(form.edtProduto->text().toStdString(), "ARROZ BRANCO TIPO 1 SOLAR 1KG");
  EXPECT_EQ(form.edtQtd_Produto->text().toStdString(), "1,0000");
  EXPECT_EQ(form.focusWidget(), form.edtCod_Produto);
  const std::vector<std::string> once = {"Caixa ainda não foi Iniciado",
                                         "Caixa não foi Iniciado! O Item não foi Registrado."};
  // Each round must give the same two warnings in the same order, four in all.
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(prompter.warnings, twice);
  EXPECT_EQ(ItemsInDatabase(), 0);
  EXPECT_EQ(form.ItemModel().rowCount(), 0);
  EXPECT_EQ(form.edtTotal->text(), "R$ 0,00");
  EXPECT_EQ(connection.Execute("SELECT mcx_id FROM mov_caixa WHERE ven_id = 2").RowCount(), 0u);
  EXPECT_TRUE(prompter.errors.empty());
}

// The stock query on, with a sale beyond the stock refused: half a unit of coffee in stock.
// The coffee is refused on either road, its code alone (a quantity of 1) or a quantity typed
// after it (the price field the Enter moves to takes no typing): it stays in the fields with
// the cursor in its quantity and the panel telling its stock. What the cashier types next
// where the cursor is is taken: half a unit rings. The next code typed rings its product and
// the panel no longer tells the coffee's stock, nor once another product is put in the fields
// after a refusal.
TEST_F(FrmPrincipalSaleTest, AStockRefusalOnEitherRoadLeavesTheCursorInTheQuantity) {
  // Half a unit of product 54 makes a quantity of 1 or 2 too much and 0,5 just enough; product 2
  // has plenty, so it rings normally after each refusal.
  util::WriteFileAtomic(shop.File("estoque.ini"), "[Estoque]\n54=0.5\n2=25\n");
  StockServerProcess server(shop.File("estoque.ini"));
  connection.Execute("UPDATE configuracao_2 SET nfce_aviso_estoque = 'F', nfce_bloq_semestoque = 'T'");
  // The port is known only once the server process has been started, so the screen is pointed at
  // it here and not in the fixture.
  checkout.Principal().venda.servidorEstoque = {true, "127.0.0.1", server.port};
  form.cbxConsultaEstoque->setChecked(true);
  struct Road {
    const char* name;
    std::function<void()> ringTheCoffee;
  };
  const Road roads[] = {
      {"its code alone", [this] { Type(form.edtCod_Produto, "54"); }},
      {"its quantity typed after its description",
       [this] {
         form.edtProduto->setFocus();
         Type(form.edtProduto, "EXTRAFORTE SOLAR 250G");
         Type(form.edtQtd_Produto, "2");
       }},
  };
  // Both roads run on one sale, so the count carries over: each adds half a unit of coffee and one
  // product 2, giving 2 rows and then the 4 checked after the loop.
  int rows = 0;
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    // Cleared so that each road must produce exactly one refusal of its own.
    prompter.errors.clear();
    road.ringTheCoffee();
    EXPECT_EQ(prompter.errors, std::vector<std::string>{"PRODUTO SEM ESTOQUE! DISPONIVEL APENAS [0,5]"});
    EXPECT_EQ(form.ItemModel().rowCount(), rows);
    EXPECT_EQ(form.edtCod_Produto->text(), "54");
    EXPECT_EQ(form.focusWidget(), form.edtQtd_Produto);
    EXPECT_TRUE(form.pnlMsgUsuario->isVisible());
    // The panel puts the product's code in front and shows two decimals, where the error message
    // shows 0,5.
    EXPECT_EQ(form.lblmsgUsuario->text(), "54 PRODUTO SEM ESTOQUE! DISPONIVEL APENAS [0,50]");

    // Typed wherever the cursor is, as a cashier would. A quantity equal to the stock is accepted,
    // and ringing it does not lower the server's figure: the second road is again told 0,5.
    Type(QApplication::focusWidget(), "0,5");
    ASSERT_EQ(form.ItemModel().rowCount(), ++rows);
    EXPECT_EQ(form.ItemModel().index(rows - 1, 1).data().toString(), "CAFÉ EXTRAFORTE SOLAR 250G");
    EXPECT_EQ(form.ItemModel().index(rows - 1, 2).data().toString(), "0,500");
    // This works as a code only because ringing the coffee sent the cursor back to the code field.
    Type(QApplication::focusWidget(), "2");
    ASSERT_EQ(form.ItemModel().rowCount(), ++rows);
    EXPECT_EQ(form.ItemModel().index(rows - 1, 1).data().toString(), "ARROZ BRANCO TIPO 1 SOLAR 1KG");
    EXPECT_FALSE(form.pnlMsgUsuario->isVisible());
    EXPECT_EQ(form.focusWidget(), form.edtCod_Produto);
    EXPECT_EQ(prompter.errors.size(), 1u);
  }
  EXPECT_EQ(ItemsInDatabase(), 4);

  // Refused once more, then another product put in the fields by its description: the panel
  // no longer tells the coffee's stock.
  Type(form.edtCod_Produto, "54");
  ASSERT_TRUE(form.pnlMsgUsuario->isVisible());
  // Steps back from the quantity to the description, the way to swap the refused product for
  // another without ringing anything.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  ASSERT_EQ(form.focusWidget(), form.edtProduto);
  Type(form.edtProduto, "ARROZ BRANCO TIPO 1 SOLAR 1KG");
  EXPECT_EQ(form.edtCod_Produto->text(), "2");
  EXPECT_EQ(form.focusWidget(), form.edtQtd_Produto);
  EXPECT_FALSE(form.pnlMsgUsuario->isVisible());
}

// F7 puts money into the register first so that F6 has something to take out. Both take their
// amounts from `inputs` in order: 100 in and 30,00 out leave a balance of 70.
TEST_F(FrmPrincipalSaleTest, F6AsksTheSupervisorAndPrintsTwoSlips) {
  form.Operador() = {1, "CAIXA1"};
  // Sends the slips to files in the test's folder, where their text can be read back.
  checkout.Sangria().SetPdfFolder(shop.Path());
  prompter.inputs = {"100", "30,00"};
  QTest::keyClick(&form, Qt::Key_F7);
  bool released = false;
  WhenModal<TFrm_Liberar>(AnswerAsSupervisor, released);
  QTest::keyClick(&form, Qt::Key_F6);
  QApplication::setActiveWindow(&form);

  EXPECT_TRUE(released);
  EXPECT_TRUE(prompter.errors.empty());
  // Picks the latest movement; the descending id decides between movements that carry the same
  // time.
  const db::ResultSet last = connection.Execute(
      "SELECT mcx_descricao, mcx_vlr_saida, mcx_saldo_atual FROM mov_caixa WHERE ven_id = 1 "
      "ORDER BY mcx_dta_movimento DESC, mcx_id DESC ROWS 1");
  EXPECT_EQ(last(0, "MCX_DESCRICAO").AsString(), "SANGRIA");
  EXPECT_EQ(last(0, "MCX_SALDO_ATUAL").AsCurrency(), util::Currency::Parse("70"));
  // Both copies must name the cashier who asked and the supervisor who released it, along with the
  // amount.
  for (const char* file : {"SANGRIA-1.pdf", "SANGRIA-2.pdf"}) {
    const std::string slip = pdftest::Text(shop.File(file));
    for (const char* expected : {"Solicitante:", "CAIXA1", "Autorizado:", "SUPERVISOR", "R$ 30,00"}) {
      EXPECT_NE(slip.find(expected), std::string::npos) << file << ": " << expected << "\n" << slip;
    }
  }
  EXPECT_EQ(form.focusWidget(), form.edtCod_Produto);
}

}  // namespace
