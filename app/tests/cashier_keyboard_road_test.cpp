// A cashier's whole sale with the keyboard alone, offscreen, on the demo shop with the
// program's real dialogs: three items rung up, a supervisor's discount on the item chosen
// with Up, a supervisor's removal, F2 tried with the amount due, the payment with change,
// the ticket, and the next sale. Every key goes to the widget that has the keyboard, as a
// keyboard would send it; the test never clicks, nor moves the focus itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>

#include "app/checkout.h"
#include "app/tests/keyboard_sale_screen.h"
#include "app/ui/common/message_box_prompter.h"
#include "app/ui/sale/frm_principal.h"
#include "app/ui/tests/pdf_text.h"
#include "testsupport/fake_timing.h"
#include "testsupport/firebird_db.h"
#include "testsupport/temp_dir.h"

namespace {

// The widget the keyboard types into.
QWidget* Keyboard() {
  if (QWidget* focus = QApplication::focusWidget()) return focus;
  return QApplication::activeWindow();
}
void Type(const char* text) { QTest::keyClicks(Keyboard(), text); }
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(Keyboard(), key, modifiers);
}
// The text of the message box on the screen.
std::string MessageText() {
  const auto* label = QApplication::activeModalWidget()->findChild<QLabel*>("qt_msgbox_label");
  return label ? label->text().toStdString() : std::string();
}
// Over the text a box shows: the whole of it selected, then replaced.
void Replace(const char* text) {
  Press(Qt::Key_A, Qt::ControlModifier);
  Type(text);
}

class CashierKeyboardRoadTest : public ::testing::Test {
 protected:
  CashierKeyboardRoadTest() {
    connection.Open(database.Params());
    checkout.Ticket().SetPdfOutput(shop.File("cupom.pdf"));
    OpenForTheKeyboard(form, connection, {1, "CAIXA1"});  // no permission of their own: the supervisor releases
    // Each dialog the road expects is answered, once it has the keyboard, by its keys. The
    // keys are posted: a dialog they open runs its own loop while this timer goes on.
    QObject::connect(&watcher, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (answering || !modal || QApplication::activeWindow() != modal) return;
      if (answers.empty() || modal->windowTitle() != answers.front().title) {
        // A dialog the road does not expect is reported and closed, not waited on.
        if (++unexpected < 300) return;
        ADD_FAILURE() << "unexpected dialog: " << modal->windowTitle().toStdString();
        unexpected = 0;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(QDialog::Rejected);
        return;
      }
      unexpected = 0;
      answering = true;
      QTimer::singleShot(0, modal, [this] {
        const std::function<void()> keys = answers.front().keys;
        answers.pop_front();
        answering = false;
        keys();
      });
    });
    watcher.start(10);
  }

  struct Answer {
    QString title;  // of the dialog
    std::function<void()> keys;
  };
  // Presses `key` on the sale screen with the dialogs it opens answered in turn.
  void Command(Qt::Key key, std::deque<Answer> dialogs) {
    answers = std::move(dialogs);
    Press(key);
    EXPECT_TRUE(answers.empty()) << "not shown: " << answers.front().title.toStdString();
    answers.clear();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &form; }, 3000));
    EXPECT_EQ(QApplication::focusWidget(), form.edtCod_Produto);
  }
  static Answer Supervisor() {
    return {"Liberação para Operação", [] {
              Type("SUPERVISOR");
              Press(Qt::Key_Return);
              Type("9999");
              Press(Qt::Key_Return);
            }};
  }
  db::ResultSet Query(const std::string& sql, const db::Params& params) { return connection.Execute(sql, params); }

  testsupport::FirebirdDb database{{testsupport::FirebirdDb::DemoScript()}};
  testsupport::TempDir shop;
  testsupport::ScopedFakeTiming timing;  // the ticket's wait before printing
  MessageBoxPrompter prompter;           // the program's own message and input boxes
  ErrorLog errorLog{shop.Path(), prompter};
  app::Checkout checkout{shop.Path(), errorLog, prompter};
  db::Connection& connection = checkout.Conexoes().uniConexao;
  TFrm_Principal form{checkout.Principal()};
  QTimer watcher;
  std::deque<Answer> answers;
  bool answering = false;  // keys posted, not typed yet
  int unexpected = 0;      // ticks a dialog the road does not expect has been on the screen
};

TEST_F(CashierKeyboardRoadTest, RingUpDiscountRemovePayAndEndASaleWithKeysOnly) {
  ASSERT_TRUE(QTest::qWaitFor([this] { return form.edtCod_Produto->hasFocus(); }, 3000));
  const std::string sale = form.lblIDVenda->text().toStdString();
  for (const char* code : {"7891007000017", "2", "1"}) {
    Type(code);
    Press(Qt::Key_Return);
  }
  ASSERT_EQ(form.ItemModel().rowCount(), 3);
  ASSERT_EQ(form.edtTotal->text(), "R$ 43,34");

  // 10 % off the second item, chosen with Up from the code field; the supervisor's dialog
  // left with Esc the first time, which refuses the discount.
  Press(Qt::Key_Up);
  ASSERT_EQ(form.dbgItem->currentIndex().row(), 1);
  std::string refusal;
  Command(Qt::Key_F10, {{"Liberação para Operação", [] { Press(Qt::Key_Escape); }}, {"Vorn PDV", [&refusal] {
                                                                                       refusal = MessageText();
                                                                                       Press(Qt::Key_Return);
                                                                                     }}});
  EXPECT_EQ(refusal, "Seu Usuário não Possui Permissão para Liberar o Desconto!");
  EXPECT_EQ(form.ItemModel().index(1, 3).data().toString(), "10,94");
  Command(Qt::Key_F10, {Supervisor(),
                        {"DESCONTO NO ITEM", [] { Press(Qt::Key_Return); }},  // option [1], the default
                        {"% DE DESCONTO NO ITEM", [] {
                           Replace("10");
                           Press(Qt::Key_Return);
                         }}});
  EXPECT_EQ(form.ItemModel().index(1, 3).data().toString(), "9,85");
  EXPECT_EQ(form.edtTotal->text(), "R$ 42,25");

  // The first item removed: F4's dialog names it, Enter takes it.
  Press(Qt::Key_Up);
  ASSERT_EQ(form.dbgItem->currentIndex().row(), 0);
  QString named;
  Command(Qt::Key_F4, {Supervisor(), {"Retirar Item", [&named] {
                                        named = qobject_cast<QLineEdit*>(Keyboard())->text();
                                        Press(Qt::Key_Return);
                                      }}});
  EXPECT_EQ(named, "1");
  ASSERT_EQ(form.ItemModel().rowCount(), 2);
  EXPECT_EQ(form.edtTotal->text(), "R$ 26,05");

  // F2: the payments screen; F2 there with everything due says so; cash with change; the
  // ticket printed; the next sale.
  std::string missing;
  Command(Qt::Key_F2, {{"Formas de Pagamento", [] { Press(Qt::Key_F2); }},
                       {"Vorn PDV",
                        [&missing] {
                          missing = MessageText();
                          Press(Qt::Key_Return);
                        }},
                       {"Formas de Pagamento", [] { Press(Qt::Key_Space); }},  // DINHEIRO, the current line
                       {"Valor Pagamento",
                        [] {
                          Replace("30,00");
                          Press(Qt::Key_Return);
                        }},
                       {"Formas de Pagamento", [] { Press(Qt::Key_F2); }},
                       {"Vorn PDV", [] { Press(Qt::Key_Return); }}});  // "Imprimir Cupom?": Sim
  EXPECT_EQ(missing, "Falta pagar R$ 26,05");

  EXPECT_NE(form.lblIDVenda->text().toStdString(), sale);
  EXPECT_EQ(form.ItemModel().rowCount(), 0);
  EXPECT_EQ(form.edtTotal->text(), "R$ 0,00");
  const db::ResultSet row =
      Query("SELECT cup_status, cup_tot_cupom, cup_tot_recebido, cup_tot_troco FROM nfce WHERE cup_id = ?", {sale});
  EXPECT_EQ(row(0, "CUP_STATUS").AsString(), "Emitido");
  EXPECT_EQ(row(0, "CUP_TOT_CUPOM").AsCurrency(), util::Currency::Parse("26.05"));
  EXPECT_EQ(row(0, "CUP_TOT_RECEBIDO").AsCurrency(), util::Currency::Parse("30"));
  EXPECT_EQ(row(0, "CUP_TOT_TROCO").AsCurrency(), util::Currency::Parse("3.95"));
  EXPECT_EQ(Query("SELECT COUNT(*) AS n FROM item_cancelado WHERE cup_id = ?", {sale})(0, "N").AsInteger(), 1);
  EXPECT_EQ(Query("SELECT COUNT(*) AS n FROM item_nfce WHERE cup_id = ? AND icu_status = 'Baixado'", {sale})(0, "N")
                .AsInteger(),
            2);
  const std::string ticket = pdftest::Text(shop.File("cupom.pdf"));
  for (const char* expected : {"ARROZ BRANCO TIPO 1 BOA VISTA 1KG", "PGTO: DINHEIRO - R$: 26,05", "30,00", "3,95"})
    EXPECT_NE(ticket.find(expected), std::string::npos) << expected << "\n" << ticket;
}

}  // namespace
