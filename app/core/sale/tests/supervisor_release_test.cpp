// The supervisor release dialog's rules on the demo shop's operators, without a window.
#include "app/core/sale/supervisor_release.h"

#include <gtest/gtest.h>

#include "app/core/tests/recording_prompter.h"
#include "testsupport/firebird_db.h"

namespace {

using app::ModoLiberacao;
using app::ReleaseField;

// The dialog is driven by field events alone: leaving the login checks the user, leaving the
// password checks the pair, and an accepted pair asks for the dialog to close. The requests for
// focus and closing are taken by the caller, as a window would do.
class SupervisorReleaseTest : public ::testing::Test {
 protected:
  SupervisorReleaseTest() {
    connection.Open(database.Params());
    tela.configurar_tela();
  }

  void TypeLogin(const std::string& login) {
    tela.usuario = login;
    tela.edtUsuarioExit();
  }
  void TypePassword(const std::string& senha) {
    tela.senha = senha;
    tela.edtSenhaExit();
  }

  // The order of these members matters: the dialog is built from the connection and the prompter,
  // so it comes last and is destroyed first. The connection is opened later, in the constructor
  // body, which is early enough because no field event has run yet.
  testsupport::FirebirdDb database{{testsupport::FirebirdDb::DemoScript()}};
  db::Connection connection;
  RecordingPrompter prompter;
  app::SupervisorRelease tela{connection, prompter, ModoLiberacao::Desconto};
};

TEST(SupervisorReleaseTitles, EachModeNamesItsOperation) {
  struct Case {
    ModoLiberacao modo;
    const char* titulo;
  };
  const Case cases[] = {{ModoLiberacao::Sangria, "Liberação para Sangria"},
                        {ModoLiberacao::Gaveta, "Abertura da Gaveta"},
                        {ModoLiberacao::Desconto, "Liberar Desconto"},
                        {ModoLiberacao::Excluir, "Liberar Excluir"},
                        {ModoLiberacao::Cancelar, "Liberar Cancelar"}};
  // This connection is never opened, so a title that needed the database would fail here.
  db::Connection unused;
  RecordingPrompter prompter;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.titulo);
    app::SupervisorRelease tela(unused, prompter, c.modo);
    tela.configurar_tela();
    EXPECT_EQ(tela.titulo, c.titulo);
  }
  EXPECT_TRUE(prompter.errors.empty());
}

// Walks one dialog from an unknown login through a wrong password to an accepted pair. Each
// refusal marks its field and asks for the focus there, and the next accepted text clears the
// mark.
TEST_F(SupervisorReleaseTest, AnAcceptedPairClosesTheDialogAndNamesTheSupervisor) {
  TypeLogin("NINGUEM");
  EXPECT_EQ(prompter.warnings, std::vector<std::string>{"Login não Existe!"});
  EXPECT_TRUE(tela.loginRecusado);
  EXPECT_EQ(tela.TakeFocusRequest(), ReleaseField::Usuario);

  TypeLogin("SUPERVISOR");
  EXPECT_FALSE(tela.loginRecusado);
  EXPECT_EQ(tela.TakeFocusRequest(), ReleaseField::None);
  TypePassword("1234");  // CAIXA1's password, not the supervisor's
  EXPECT_EQ(prompter.warnings.back(), "Senha Incorreta!");
  EXPECT_TRUE(tela.senhaRecusada);
  EXPECT_FALSE(tela.LoginAceito());
  EXPECT_EQ(tela.TakeFocusRequest(), ReleaseField::Senha);
  EXPECT_FALSE(tela.TakeCloseRequest());
  EXPECT_FALSE(tela.FormClose());
  // The Entrar button is no way round the check: without an accepted pair it doesn't ask for the
  // dialog to close.
  tela.btnEntrarClick();
  EXPECT_FALSE(tela.TakeCloseRequest());

  TypePassword("9999");
  EXPECT_FALSE(tela.senhaRecusada);
  EXPECT_TRUE(tela.LoginAceito());
  // Leaving the password field with the right password is enough to ask for closing; no button is
  // pressed.
  EXPECT_TRUE(tela.TakeCloseRequest());
  EXPECT_TRUE(tela.FormClose());
  ASSERT_TRUE(tela.Supervisor().has_value());
  EXPECT_EQ(tela.Supervisor()->ven_id, 3);
  EXPECT_EQ(tela.Supervisor()->login, "SUPERVISOR");
  EXPECT_FALSE(tela.vCancelar());
  EXPECT_EQ(prompter.warnings.size(), 2u);
  EXPECT_TRUE(prompter.errors.empty());
}

// An empty field gives no warning, so the operator can pass through it, but it doesn't let the
// dialog close either.
TEST_F(SupervisorReleaseTest, EmptyFieldsAreNotCheckedAndLoginsCompareExactly) {
  TypeLogin("");
  TypePassword("");
  EXPECT_TRUE(prompter.warnings.empty());
  EXPECT_FALSE(tela.FormClose());

  TypeLogin("supervisor");  // the form types upper case; the stored login is compared as it is
  EXPECT_EQ(prompter.warnings, std::vector<std::string>{"Login não Existe!"});
  TypeLogin("VENDEDOR EXTERNO");  // a salesman who is no user of the checkout
  EXPECT_EQ(prompter.warnings.size(), 2u);
  // The refused login stays in its field, so a password typed after it is still checked and
  // refused, and no supervisor is set.
  TypePassword("1111");
  EXPECT_EQ(prompter.warnings.back(), "Senha Incorreta!");
  EXPECT_FALSE(tela.Supervisor().has_value());
}

// A login or password no row can hold is refused before any query, never with the
// database's error.
TEST_F(SupervisorReleaseTest, TextsNoOperatorRowCanHoldAreInvalidCredentials) {
  // The three logins are one of 31 characters, one that ends in the first byte of an unfinished
  // UTF-8 sequence, and a very long one. All get the same message, which differs from the one for
  // a well-formed login that doesn't exist.
  for (const std::string& login : {std::string(31, 'S'), std::string("SUPER\xc3"), std::string(100000, 'S')}) {
    SCOPED_TRACE(login.size());
    prompter.warnings.clear();
    TypeLogin(login);
    EXPECT_EQ(prompter.warnings, std::vector<std::string>{"Usuário ou senha inválidos"});
    EXPECT_TRUE(tela.loginRecusado);
    EXPECT_EQ(tela.TakeFocusRequest(), ReleaseField::Usuario);
  }
  // A valid login comes first, so the refusal below can be due to the 16-character password alone.
  TypeLogin("SUPERVISOR");
  prompter.warnings.clear();
  TypePassword(std::string(16, '9'));
  EXPECT_EQ(prompter.warnings, std::vector<std::string>{"Usuário ou senha inválidos"});
  EXPECT_TRUE(tela.senhaRecusada);
  EXPECT_FALSE(tela.Supervisor().has_value());
  EXPECT_EQ(tela.TakeFocusRequest(), ReleaseField::Senha);
  EXPECT_TRUE(prompter.errors.empty());
}

// Leaving the login field with ADMIN gives no warning although no such operator exists yet. The
// password step still needs a stored row, so the same password is refused before the insertion and
// accepted after it.
TEST_F(SupervisorReleaseTest, AdminIsNotLookedUpOnLeavingTheLoginButNeedsItsRow) {
  TypeLogin("ADMIN");
  EXPECT_TRUE(prompter.warnings.empty());
  EXPECT_FALSE(tela.loginRecusado);
  TypePassword("MASTER");
  EXPECT_EQ(prompter.warnings, std::vector<std::string>{"Senha Incorreta!"});

  connection.Execute(
      "INSERT INTO VENDEDOR (VEN_ID, VEN_LOGIN, VEN_SENHA, VEN_USUARIO) VALUES (9, 'ADMIN', 'MASTER', 'T')");
  // The login typed earlier is still in place, so entering the password again is enough to repeat
  // the check.
  TypePassword("MASTER");
  EXPECT_TRUE(tela.LoginAceito());
  EXPECT_EQ(tela.Supervisor()->ven_id, 9);
}

// Cancelling allows the dialog to close just as an accepted pair does, so a caller has to look at
// LoginAceito or Supervisor to tell the two apart. Configuring the dialog again clears the
// cancellation, and closing is refused once more.
TEST_F(SupervisorReleaseTest, CancelarClosesWithoutASupervisorAndANewShowingResetsIt) {
  tela.btnEntrarClick();
  EXPECT_FALSE(tela.TakeCloseRequest());
  tela.btnCancelarClick();
  EXPECT_TRUE(tela.vCancelar());
  EXPECT_TRUE(tela.TakeCloseRequest());
  EXPECT_TRUE(tela.FormClose());
  EXPECT_FALSE(tela.LoginAceito());
  EXPECT_FALSE(tela.Supervisor().has_value());
  tela.configurar_tela();
  EXPECT_FALSE(tela.vCancelar());
  EXPECT_FALSE(tela.FormClose());
}

TEST_F(SupervisorReleaseTest, ALookupFailureIsShownAndAcceptsNothing) {
  connection.Close();
  TypeLogin("SUPERVISOR");
  TypePassword("9999");
  // One error per field: both the login and the password exit query the database, and each reports
  // its own failure. A failed lookup is not reported as a wrong login or password, so there are no
  // warnings.
  ASSERT_EQ(prompter.errors.size(), 2u);
  for (const std::string& error : prompter.errors) EXPECT_EQ(error.rfind("Falha ao Liberar Acesso - ", 0), 0u) << error;
  EXPECT_TRUE(prompter.warnings.empty());
  EXPECT_FALSE(tela.LoginAceito());
  EXPECT_FALSE(tela.TakeCloseRequest());
}

}  // namespace
