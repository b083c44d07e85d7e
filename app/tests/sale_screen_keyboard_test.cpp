// The sale screen keeps the operator's keyboard: after any dialog closes, its window is the
// active one again and the field it names has the focus, also where no window manager hands
// the focus back (a kiosk till, a bare X server). Runs offscreen, and once more on Xvfb
// without a window manager, where the keys are typed at the X server itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "app/checkout.h"
#include "app/tests/keyboard_sale_screen.h"
#include "app/ui/common/message_box_prompter.h"
#include "app/ui/sale/frm_principal.h"
#include "testsupport/firebird_db.h"
#include "testsupport/temp_dir.h"

namespace {

constexpr int kWaitMs = 3000;

class SaleScreenKeyboardTest : public ::testing::Test {
 protected:
  SaleScreenKeyboardTest() {
    connection.Open(database.Params());
    OpenForTheKeyboard(form, connection, {3, "SUPERVISOR"});
    // Every dialog is closed with Esc as soon as it shows, as the operator would.
    QObject::connect(&closer, &QTimer::timeout, [this] {
      if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog->isVisible()) {
        ++dialogsClosed;
        QTest::keyClick(dialog, Qt::Key_Escape);
      }
    });
    closer.start(20);
  }

  // Runs `action`, which opens one dialog.
  void WithDialogClosedByEsc(const std::function<void()>& action) {
    const int before = dialogsClosed;
    action();
    EXPECT_EQ(dialogsClosed, before + 1);
  }

  // Whether the screen is the active window with the keyboard on `field`, waiting for the
  // window system to say so.
  bool HasKeyboardOn(QWidget* field) {
    return QTest::qWaitFor(
        [&] {
          return QApplication::activeWindow() == &form && QGuiApplication::focusWindow() == form.windowHandle() &&
                 field->hasFocus();
        },
        kWaitMs);
  }

  testsupport::FirebirdDb database{{testsupport::FirebirdDb::DemoScript()}};
  testsupport::TempDir shop;
  MessageBoxPrompter prompter;  // real dialogs without a parent, as the program makes them
  ErrorLog errorLog{shop.Path(), prompter};
  app::Checkout checkout{shop.Path(), errorLog, prompter};
  db::Connection& connection = checkout.Conexoes().uniConexao;
  TFrm_Principal form{checkout.Principal()};
  QTimer closer;
  int dialogsClosed = 0;
};

TEST_F(SaleScreenKeyboardTest, AfterEveryDialogTheNamedFieldHasTheKeyboard) {
  ASSERT_TRUE(HasKeyboardOn(form.edtCod_Produto));
  struct Case {
    const char* name;
    std::function<void()> action;
    QLineEdit* field;
  };
  const Case cases[] = {
      {"code not found",
       [&] {
         form.edtCod_Produto->setText("999999");
         QTest::keyClick(form.edtCod_Produto, Qt::Key_Return);
       },
       form.edtCod_Produto},
      {"description not found",
       [&] {
         form.edtProduto->setFocus();
         form.edtProduto->setText("ITEM QUE NAO EXISTE");
         QTest::keyClick(form.edtProduto, Qt::Key_Return);
       },
       form.edtProduto},
      {"F5 item query", [&] { QTest::keyClick(&form, Qt::Key_F5); }, form.edtCod_Produto},
      {"the drawer's reason box", [&] { QTest::keyClick(&form, Qt::Key_G, Qt::ControlModifier); }, form.edtCod_Produto},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WithDialogClosedByEsc(c.action);
    EXPECT_TRUE(HasKeyboardOn(c.field)) << "active window: " << (QApplication::activeWindow() ? "another one" : "none");
    form.edtProduto->clear();
    form.edtCod_Produto->clear();
    form.edtCod_Produto->setFocus();
  }
}

// Keys typed at the X server go to the window that has the X input focus: they reach the
// code field only when the screen took the focus back itself.
TEST_F(SaleScreenKeyboardTest, KeysTypedAfterADialogReachTheCodeField) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server";
  ASSERT_TRUE(HasKeyboardOn(form.edtCod_Produto));
  WithDialogClosedByEsc([&] {
    form.edtCod_Produto->setText("999999");
    QTest::keyClick(form.edtCod_Produto, Qt::Key_Return);
  });
  QStringList keys{"key", "--delay", "5"};
  for (const QChar digit : QString("7891007000017")) keys << digit;
  keys << "Return";
  QProcess xdotool;
  xdotool.start("xdotool", keys);
  ASSERT_TRUE(xdotool.waitForFinished(kWaitMs));
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.ItemModel().rowCount() == 1; }, kWaitMs))
      << "the code field holds \"" << form.edtCod_Produto->text().toStdString() << "\"";
}

}  // namespace
