// The supervisor release dialog driven from the keyboard, offscreen, on the demo shop.
#include "app/ui/sale/frm_liberar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>

#include "app/core/tests/recording_prompter.h"
#include "testsupport/firebird_db.h"
#include "testsupport/temp_dir.h"

namespace {

// Opens the release dialog in the Excluir mode over the demo shop before a test starts, so a test
// can type straight away. The login rules are in tela and the window is form; the tests drive form
// and then check both.
class FrmLiberarTest : public ::testing::Test {
 protected:
  FrmLiberarTest() {
    connection.Open(database.Params());
    // The window is shown first and activated next, because the focus checks and the typing need
    // an active window.
    form.show();
    QApplication::setActiveWindow(&form);
  }

  // Types as an operator would and ends with Enter, which is what makes the dialog judge the
  // field. The field is not cleared here, so a second call relies on the dialog letting the new
  // text replace the old.
  static void Type(QLineEdit* field, const char* text) {
    field->setFocus();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
  }
  // A label on which the property was never set gives an invalid QVariant, which reads as false,
  // so it counts as not refused.
  static bool Refused(const QLabel* label) { return label->property("recusado").toBool(); }

  testsupport::FirebirdDb database{{testsupport::FirebirdDb::DemoScript()}};
  db::Connection connection;
  testsupport::TempDir shop;
  RecordingPrompter prompter;
  ErrorLog errorLog{shop.Path(), prompter};
  // Declared before form, which is built on it and is destroyed first.
  app::SupervisorRelease tela{connection, prompter, app::ModoLiberacao::Excluir};
  TFrm_Liberar form{tela, errorLog};
};

TEST_F(FrmLiberarTest, TheSupervisorLogsInWithTheKeyboard) {
  EXPECT_EQ(form.windowTitle(), "Liberação para Operação");
  EXPECT_EQ(form.size(), QSize(400, 240));
  EXPECT_EQ(form.pnlSuperior->text(), "Liberar Excluir");
  EXPECT_TRUE(form.edtUsuario->hasFocus());

  Type(form.edtUsuario, "supervisor");
  // Typed in lower case, the login is shown in capitals.
  EXPECT_EQ(form.edtUsuario->text(), "SUPERVISOR");
  EXPECT_TRUE(form.edtSenha->hasFocus());
  EXPECT_TRUE(form.isVisible());
  // Enter on the password is enough to finish: the dialog closes as accepted without a click on
  // the button.
  Type(form.edtSenha, "9999");
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // An ASSERT, because the next line reads the optional and must not run when it is empty.
  ASSERT_TRUE(tela.Supervisor().has_value());
  EXPECT_EQ(tela.Supervisor()->ven_id, 3);
  EXPECT_TRUE(prompter.warnings.empty());
}

TEST_F(FrmLiberarTest, TheWindowsCloseIsRefusedUntilALoginOrCancelar) {
  // QWidget::close returns false when the close event is ignored, so the dialog stays open.
  EXPECT_FALSE(form.close());  // the window's close button
  EXPECT_TRUE(form.isVisible());

  Type(form.edtUsuario, "NINGUEM");
  EXPECT_EQ(prompter.warnings, std::vector<std::string>{"Login não Existe!"});
  EXPECT_TRUE(Refused(form.lblLogin));
  EXPECT_TRUE(form.edtUsuario->hasFocus());
  Type(form.edtUsuario, "SUPERVISOR");  // typed over the refused login
  EXPECT_FALSE(Refused(form.lblLogin));
  Type(form.edtSenha, "1234");
  EXPECT_EQ(prompter.warnings.back(), "Senha Incorreta!");
  EXPECT_TRUE(Refused(form.lblSenha));
  EXPECT_TRUE(form.edtSenha->hasFocus());
  // Another try by the button does not open the way out either, and it adds no warning: the count
  // at the end is still 2, one for the login and one for the password.
  form.btnEntrar->click();
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());

  QTest::mouseClick(form.btnCancelar, Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
  // The two flags together let the caller tell a cancelled release from an accepted one.
  EXPECT_TRUE(tela.vCancelar());
  EXPECT_FALSE(tela.LoginAceito());
  EXPECT_EQ(prompter.warnings.size(), 2u);
}

// A till without a mouse leaves the dialog by Cancelar, from any field: Esc, or Tab up to
// the button and Enter or Space, each as a click on it.
TEST_F(FrmLiberarTest, CancelarIsReachedFromTheKeyboard) {
  // Stops after four Tabs, so a button left out of the tab order fails the test instead of looping
  // for ever. The ASSERT leaves only this lambda; the case goes on after it.
  const auto tabTo = [](QWidget* target) {
    for (int i = 0; i < 4 && !target->hasFocus(); ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(target->hasFocus());
  };
  struct Case {
    const char* name;
    std::function<void(TFrm_Liberar&)> keys;
  };
  const Case cases[] = {
      {"Esc on the empty login", [](TFrm_Liberar& d) { QTest::keyClick(d.edtUsuario, Qt::Key_Escape); }},
      {"Esc after a refused password",
       [](TFrm_Liberar& d) {
         Type(d.edtUsuario, "SUPERVISOR");
         Type(d.edtSenha, "1234");
         QTest::keyClick(d.edtSenha, Qt::Key_Escape);
       }},
      {"Tab to Cancelar, Enter",
       [&](TFrm_Liberar& d) {
         tabTo(d.btnCancelar);
         QTest::keyClick(d.btnCancelar, Qt::Key_Return);
       }},
      {"Tab to Cancelar, Space",
       [&](TFrm_Liberar& d) {
         tabTo(d.btnCancelar);
         QTest::keyClick(d.btnCancelar, Qt::Key_Space);
       }},
  };
  // The fixture's own dialog is hidden, so that the dialog of the running case is the one that
  // takes the activation and the focus.
  form.hide();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new release for every case: a vCancelar left from the case before would let the next one
    // pass without doing anything.
    app::SupervisorRelease release{connection, prompter, app::ModoLiberacao::Desconto};
    TFrm_Liberar dialog{release, errorLog};
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(dialog.edtUsuario->hasFocus());
    c.keys(dialog);
    EXPECT_FALSE(dialog.isVisible());
    // Rejected is 0, also the result of a dialog that was never finished, so this check counts
    // only together with the one that the dialog is hidden.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(release.vCancelar());
    EXPECT_FALSE(release.LoginAceito());
  }
}

}  // namespace
