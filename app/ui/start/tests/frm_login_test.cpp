/*
 * Drives the real login form with key presses and clicks, against temporary shop folders and
 * Firebird databases. The form reads ALIAS.INI while it is being created, so a test that needs the
 * file writes it before calling CreateForm. Outcomes are then checked in the widgets, the two
 * connections, the recorded warnings and the presenter.
 */
#include "app/ui/start/frm_login.h"

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <memory>

#include "app/core/tests/login_operators.h"
#include "app/core/tests/recording_prompter.h"
#include "testsupport/firebird_db.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"

namespace {

class FrmLoginTest : public ::testing::Test {
 protected:
  void WriteAlias(const std::string& text) { util::WriteFileAtomic(shopFolder.File("ALIAS.INI"), text); }
  std::unique_ptr<TFrm_Login> CreateForm() {
    auto form = std::make_unique<TFrm_Login>(shopFolder.Path(), connections, prompter, errorLog);
    form->show();
    // hasFocus is true only in the active window, and the form's entry and exit handlers depend on
    // focus moving, so the form is activated as well as shown.
    QApplication::setActiveWindow(form.get());
    return form;
  }
  // Return is what leaves the field and so triggers its exit handler; without it the text would
  // just sit in the edit.
  static void Type(QLineEdit* field, const QString& text) {
    field->setFocus();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
  }

  // The declaration order matters: the connections and the log are built from the folder's path,
  // and the log also takes the prompter. The form a test creates refers to these members and is
  // destroyed before them, at the end of the test body.
  testsupport::TempDir shopFolder;
  ShopConnections connections{shopFolder.Path()};
  RecordingPrompter prompter;
  ErrorLog errorLog{shopFolder.Path(), prompter};
};

TEST_F(FrmLoginTest, ListsCompaniesLastFirstAndConnectsBothConnectionsToTheSelectedOne) {
  testsupport::FirebirdDb company1, company2, company3;
  // The file names Centro, Norte and Sul in that order. The form lists them reversed and in upper
  // case, so BD3 is index 0 and BD1 is index 2, and BD1 is the one selected at the start.
  WriteAlias(
      "[BANCO DE DADOS]\nQuantidadeBD=3\n"
      "[BD1]\nAliasName1=Loja Centro\nServerName1=" +
      company1.Path() + "\nDatabase1=" + company1.Path() +
      "\nConsultarEstoque=1\n"
      "[BD2]\nAliasName2=Loja Norte\nServerName2=" +
      company2.Path() +
      "\n"
      "[BD3]\nAliasName3=Loja Sul\nServerName3=" +
      company3.Path() + "\n");
  auto form = CreateForm();
  ASSERT_EQ(form->cbxEmpresa->count(), 3);
  EXPECT_EQ(form->cbxEmpresa->itemText(0), "LOJA SUL");
  EXPECT_EQ(form->cbxEmpresa->itemText(2), "LOJA CENTRO");
  EXPECT_EQ(form->cbxEmpresa->currentText(), "LOJA CENTRO");
  EXPECT_EQ(connections.fdcConexao.Database(), company1.Path());
  EXPECT_EQ(connections.uniConexao.Database(), company1.Path());
  // The answer is an optional: BD1 gives both Database1 and ConsultarEstoque=1, so here it holds
  // true rather than being empty.
  EXPECT_EQ(form->Presenter().ConsultaEstoque(), std::optional<bool>(true));
  EXPECT_FALSE(form->cbxEmpresa->isEnabled());

  QTest::keyClick(form.get(), Qt::Key_T, Qt::ControlModifier);
  EXPECT_TRUE(form->cbxEmpresa->isEnabled());
  form->btnTrocar->click();
  form->cbxEmpresa->setFocus();
  form->cbxEmpresa->setCurrentIndex(0);
  // Bind attaches nothing to a change of index, only to entering and leaving the list. The focus
  // therefore has to leave it before the connections are checked; index 0 is LOJA SUL, hence
  // company3.
  form->edtUsuario->setFocus();
  EXPECT_EQ(connections.fdcConexao.Database(), company3.Path());
  EXPECT_EQ(connections.uniConexao.Database(), company3.Path());
  EXPECT_TRUE(prompter.warnings.empty());
}

// A missing ALIAS.INI does not stop the form from being created; it comes up with an empty list
// and the switch button disabled.
TEST_F(FrmLoginTest, WithoutAliasIniNothingIsListedOrConnected) {
  auto form = CreateForm();
  EXPECT_EQ(form->cbxEmpresa->count(), 0);
  EXPECT_FALSE(form->btnTrocar->isEnabled());
  EXPECT_FALSE(connections.fdcConexao.IsOpen());
  EXPECT_FALSE(form->Presenter().ConsultaEstoque().has_value());
}

TEST_F(FrmLoginTest, FailedConnectionsWarnAndLockTheFields) {
  testsupport::FirebirdDb company1;
  // Each connection gets its own missing file, BD1's for the main one and BDImportacao's for the
  // import one. Comparing the whole list of warnings checks their order and that there are no
  // others.
  WriteAlias("[BD1]\nAliasName1=Loja\nServerName1=" + shopFolder.File("FALTA.FDB") +
             "\n[BDImportacao]\nServerNameImportacao=" + shopFolder.File("FALTA2.FDB") + "\n");
  auto form = CreateForm();
  EXPECT_EQ(prompter.warnings, (std::vector<std::string>{"Falha ao Conectar Banco de Dados!",
                                                         "Falha ao Conectar Banco de Dados de Importação!"}));
  EXPECT_TRUE(form->edtUsuario->isReadOnly());
  EXPECT_TRUE(form->edtSenha->isReadOnly());
  EXPECT_FALSE(connections.fdcConexao.IsOpen());
  EXPECT_FALSE(connections.uniConexao.IsOpen());
  EXPECT_FALSE(form->Presenter().ConsultaEstoque().has_value());
  // The form's error log holds each failure's cause.
  const std::string log = util::ReadTextFile(errorLog.FileName());
  for (const std::string& database : {shopFolder.File("FALTA.FDB"), shopFolder.File("FALTA2.FDB")}) {
    EXPECT_NE(log.find("Erro Sistema [" + database + ": "), std::string::npos) << log;
  }
}

TEST_F(FrmLoginTest, OperatorLogsInWithTheKeyboard) {
  testsupport::FirebirdDb company1;
  // The operators are seeded before the file is copied, since the copy holds just what the source
  // has at that moment. ServerName1 is then given as a relative path, which the form has to
  // resolve against the shop folder.
  SeedLoginOperators(company1);
  util::ForceDirectories(shopFolder.File("banco"));
  std::filesystem::copy_file(company1.Path(), shopFolder.File("banco/LOJA.FDB"));
  WriteAlias("[BD1]\nAliasName1=Loja\nServerName1=banco/LOJA.FDB\n");
  auto form = CreateForm();
  ASSERT_TRUE(connections.fdcConexao.IsOpen());
  EXPECT_EQ(connections.fdcConexao.Database(), shopFolder.File("banco/LOJA.FDB"));
  EXPECT_EQ(connections.uniConexao.Database(), shopFolder.File("banco/LOJA.FDB"));
  EXPECT_FALSE(form->Presenter().ConsultaEstoque().has_value());  // BD1 names no Database1

  Type(form->edtUsuario, "caixa1");
  EXPECT_EQ(form->edtUsuario->text(), "CAIXA1");
  EXPECT_TRUE(form->edtSenha->hasFocus());
  // No button is pressed: leaving the password with Return is enough to log in and close the form.
  Type(form->edtSenha, "1234");
  EXPECT_TRUE(prompter.warnings.empty());
  EXPECT_TRUE(form->Presenter().LoginAceito());
  EXPECT_FALSE(form->Presenter().EncerraPrograma());
  // A QDialog's result starts as Rejected, so Accepted shows that the form really was closed
  // through done.
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(form->Presenter().Operador().ven_id, 1);
  EXPECT_EQ(form->Presenter().Operador().login, "CAIXA1");
}

TEST_F(FrmLoginTest, RefusesUnknownLoginsAndWrongPasswords) {
  testsupport::FirebirdDb company1;
  SeedLoginOperators(company1);
  WriteAlias("[BD1]\nAliasName1=Loja\nServerName1=" + company1.Path() + "\n");
  auto form = CreateForm();

  Type(form->edtUsuario, "NINGUEM");
  EXPECT_EQ(prompter.warnings, std::vector<std::string>{"Login não Existe!"});
  EXPECT_TRUE(form->edtUsuario->hasFocus());

  Type(form->edtUsuario, "CAIXA2");  // the refused login was selected: typing replaces it
  EXPECT_EQ(form->edtUsuario->text(), "CAIXA2");
  Type(form->edtSenha, "senha");  // typed upper case: the lower-case stored password never matches
  EXPECT_EQ(prompter.warnings.back(), "Senha Incorreta!");
  EXPECT_FALSE(form->Presenter().LoginAceito());
  EXPECT_TRUE(form->edtSenha->hasFocus());
  // After a refusal the password is selected whole, in the upper case the edit forces, so the next
  // key typed replaces it.
  EXPECT_EQ(form->edtSenha->selectedText(), "SENHA");
  EXPECT_TRUE(form->isVisible());

  // ENTRAR with the password still wrong must leave the form open, while CANCELAR closes it and
  // ends the program.
  form->btnEntrar->click();
  EXPECT_TRUE(form->isVisible());
  form->btnCancelar->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(form->Presenter().EncerraPrograma());
}

}  // namespace
