// The checkout as the wiring unit builds it: every dialog that a part of the sale opens
// (the quick search, the payments screen, the DANFCe preview, the sales list) opens over
// the sale screen, offscreen, on a real shop database.
#include "app/checkout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "app/core/tests/open_register.h"
#include "app/core/tests/recording_prompter.h"
#include "nfe/danfce/danfce_fortes.h"
#include "testsupport/firebird_db.h"
#include "testsupport/temp_dir.h"

namespace {

class CheckoutTest : public ::testing::Test {
 protected:
  CheckoutTest() {
    checkout.Conexoes().uniConexao.Open(database.Params());
    form.Operador() = {1, "CAIXA1"};
    OpenRegister(checkout.Conexoes().uniConexao, 1);
    form.iniciar_venda();
    form.show();
    QApplication::setActiveWindow(&form);
    // Every dialog is noted with the window it opened over, then closed with Esc.
    QObject::connect(&closer, &QTimer::timeout, [this] {
      if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog->isVisible()) {
        dialogParents.push_back(dialog->parentWidget());
        QTest::keyClick(dialog, Qt::Key_Escape);
      }
    });
    closer.start(20);
  }

  static void Type(QLineEdit* field, const char* text) {
    field->setFocus();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
  }

  testsupport::FirebirdDb database{{testsupport::FirebirdDb::DemoScript()}};
  testsupport::TempDir shop;
  RecordingPrompter prompter;
  ErrorLog errorLog{shop.Path(), prompter};
  app::Checkout checkout{shop.Path(), errorLog, prompter};
  TFrm_Principal form{checkout.Principal()};
  QTimer closer;
  std::vector<QWidget*> dialogParents;
};

TEST_F(CheckoutTest, TheDialogsOfTheSaleOpenOverTheSaleScreen) {
  struct Case {
    const char* name;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"the payments screen of F2",
       [this] {
         Type(form.edtCod_Produto, "7891007000017");
         QTest::keyClick(&form, Qt::Key_F2);
       }},
      {"the quick search of a description", [this] { Type(form.edtProduto, "ARROZ"); }},
      {"the DANFCe preview",
       [this] {
         QPrinter printer;
         checkout.DANFCe().OnPreview(printer, [](QPrinter&) {});
       }},
      {"the sales list of Ctrl+L", [this] { QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QApplication::setActiveWindow(&form);
    dialogParents.clear();
    c.open();
    EXPECT_EQ(dialogParents, std::vector<QWidget*>{&form});
  }
  EXPECT_TRUE(prompter.errors.empty());
}

}  // namespace
