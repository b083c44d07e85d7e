// The login flow without a window, on real database files: ALIAS.INI, the connections,
// the login checks, the company switch and the closing rule; a connection that fails (a
// refused password on a server, a missing file, a file a server holds) warns in the form's
// words and writes the engine's cause to the error log.
#include "app/core/start/login_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/core/common/error_log.h"
#include "app/core/tests/login_operators.h"
#include "app/core/tests/recording_prompter.h"
#include "app/db/db_error.h"
#include "testsupport/firebird_db.h"
#include "testsupport/firebird_server.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"

namespace {

using app::LoginField;

class LoginScreenTest : public ::testing::Test {
 protected:
  void WriteAlias(const std::string& text) { util::WriteFileAtomic(shopFolder.File("ALIAS.INI"), text); }
  // One company whose database has the login operators, connected.
  void OpenShopWithOperators() {
    SeedLoginOperators(company1);
    WriteAlias("[BD1]\nAliasName1=Loja\nServerName1=" + company1.Path() + "\n");
    screen.FormCreate();
  }

  testsupport::TempDir shopFolder;
  testsupport::FirebirdDb company1;
  ShopConnections connections{shopFolder.Path()};
  RecordingPrompter prompter;
  ErrorLog errorLog{shopFolder.Path(), prompter};
  app::LoginScreen screen{shopFolder.Path(), connections, prompter, errorLog};
};

// The message the engine gives for opening `params`, which must fail.
std::string EnginesRefusal(const db::ConnectionParams& params) {
  try {
    db::Connection connection;
    connection.Open(params);
  } catch (const db::DbError& e) {
    return e.what();
  }
  ADD_FAILURE() << params.database << " opened";
  return {};
}

TEST_F(LoginScreenTest, ListsCompaniesLastFirstConnectsCompanyOneAndSwitches) {
  testsupport::FirebirdDb company2;
  WriteAlias(
      "[BANCO DE DADOS]\nQuantidadeBD=2\n"
      "[BD1]\nAliasName1=Loja Centro\nServerName1=" +
      company1.Path() + "\nDatabase1=" + company1.Path() +
      "\nConsultarEstoque=1\n"
      "[BD2]\nAliasName2=Loja Norte\nServerName2=" +
      company2.Path() + "\n");
  screen.FormCreate();
  EXPECT_EQ(screen.empresas, (std::vector<std::string>{"LOJA NORTE", "LOJA CENTRO"}));
  EXPECT_EQ(screen.empresa, 1);
  EXPECT_EQ(connections.fdcConexao.Database(), company1.Path());
  EXPECT_EQ(connections.uniConexao.Database(), company1.Path());
  EXPECT_EQ(screen.ConsultaEstoque(), std::optional<bool>(true));
  EXPECT_TRUE(screen.camposEditaveis);
  EXPECT_FALSE(screen.empresaHabilitada);

  screen.btnTrocarClick();
  EXPECT_TRUE(screen.empresaHabilitada);
  EXPECT_EQ(screen.TakeFocusRequest(), LoginField::Empresa);
  screen.empresa = 0;
  screen.cbxEmpresaExit();
  EXPECT_EQ(connections.fdcConexao.Database(), company2.Path());
  EXPECT_EQ(connections.uniConexao.Database(), company2.Path());
  EXPECT_TRUE(prompter.warnings.empty());
}

TEST_F(LoginScreenTest, WithoutAliasIniNothingIsListedConnectedOrSwitched) {
  screen.FormCreate();
  EXPECT_TRUE(screen.empresas.empty());
  EXPECT_FALSE(screen.trocarHabilitado);
  EXPECT_FALSE(connections.fdcConexao.IsOpen());
  screen.btnTrocarClick();
  EXPECT_FALSE(screen.empresaHabilitada);
  EXPECT_EQ(screen.TakeFocusRequest(), LoginField::None);

  screen.usuario = "CAIXA1";  // a check on the closed connection fails with the system's message
  screen.edtUsuarioExit();
  ASSERT_EQ(prompter.errors.size(), 1u);
  EXPECT_EQ(prompter.errors[0].rfind("Falha ao Acessar Sistema - ", 0), 0u) << prompter.errors[0];
}

TEST_F(LoginScreenTest, AFailedConnectionWarnsMarksTheCompanyAndLocksTheFields) {
  WriteAlias("[BD1]\nAliasName1=Loja\nServerName1=" + shopFolder.File("FALTA.FDB") + "\n");
  screen.FormCreate();
  EXPECT_EQ(prompter.warnings, std::vector<std::string>{"Falha ao Conectar Banco de Dados!"});
  EXPECT_TRUE(screen.falhaConexao);
  EXPECT_FALSE(screen.camposEditaveis);
  EXPECT_FALSE(connections.uniConexao.IsOpen());
}

TEST(LoginScreenConnectionFailure, TheWarningIsTheOneDialogAndTheEnginesCauseIsInTheErrorLog) {
  testsupport::FirebirdServer server;
  testsupport::TempDir folder;
  const db::ConnectionParams onServer = server.CreateDatabase(folder.File("SERVIDOR.FDB"), {});
  db::ConnectionParams wrongPassword = onServer;
  wrongPassword.password = "errada";
  // The server holds its file while a till is attached, as a shop's server does.
  db::Connection attached;
  attached.Open(onServer);
  db::ConnectionParams embeddedInUse;
  embeddedInUse.database = folder.File("SERVIDOR.FDB");
  const testsupport::FirebirdDb company;
  db::ConnectionParams missing;
  missing.database = folder.File("FALTA.FDB");

  const struct {
    const char* cause;
    std::string alias;  // ALIAS.INI
    std::string database;
    db::ConnectionParams params;  // what the failing connection opens
    std::string warning;
  } rows[] = {
      {"a refused password",
       "[BANCO DE DADOS]\nUsuario=" + onServer.user +
           "\nSenha=errada\n[BD1]\nAliasName1=Loja\nServerName1=" + onServer.database + "\n",
       onServer.database, wrongPassword, "Falha ao Conectar Banco de Dados!"},
      {"a missing file", "[BD1]\nAliasName1=Loja\nServerName1=" + missing.database + "\n", missing.database, missing,
       "Falha ao Conectar Banco de Dados!"},
      {"an embedded file a server holds", "[BD1]\nAliasName1=Loja\nServerName1=" + embeddedInUse.database + "\n",
       embeddedInUse.database, embeddedInUse, "Falha ao Conectar Banco de Dados!"},
      {"a missing import database",
       "[BD1]\nAliasName1=Loja\nServerName1=" + company.Path() +
           "\n[BDImportacao]\nServerNameImportacao=" + missing.database + "\n",
       missing.database, missing, "Falha ao Conectar Banco de Dados de Importação!"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.cause);
    const testsupport::TempDir shop;
    util::WriteFileAtomic(shop.File("ALIAS.INI"), row.alias);
    ShopConnections connections(shop.Path());
    RecordingPrompter prompter;
    ErrorLog errorLog(shop.Path(), prompter);
    app::LoginScreen screen(shop.Path(), connections, prompter, errorLog);
    screen.FormCreate();

    EXPECT_EQ(prompter.warnings, std::vector<std::string>{row.warning});
    EXPECT_TRUE(prompter.errors.empty()) << prompter.errors[0];
    const std::string refusal = EnginesRefusal(row.params);
    const std::string line = LinhaLogErro(util::DateTime(), "Login", row.warning, row.database + ": " + refusal);
    const std::string written = util::FileExists(errorLog.FileName()) ? util::ReadTextFile(errorLog.FileName()) : "";
    EXPECT_EQ(written.substr(std::min(written.size(), written.find(" - TELA"))),
              line.substr(line.find(" - TELA")) + "\r\n");
  }
}

TEST_F(LoginScreenTest, LoginChecksAsTheFieldsAreLeft) {
  OpenShopWithOperators();
  struct Step {
    const char* usuario;
    const char* senha;    // nullptr: the login field is left; otherwise the password field
    const char* warning;  // empty: none
    LoginField focus;
    bool accepted;
  };
  // Texts no row can hold are refused before any query, never with the database's error.
  const std::string longo(31, 'A');
  const std::string enorme(100000, 'x');
  const Step steps[] = {
      {longo.c_str(), nullptr, "Usuário ou senha inválidos", LoginField::Usuario, false},
      {"CAIXA\xff", nullptr, "Usuário ou senha inválidos", LoginField::Usuario, false},
      {"CAIXA1", enorme.c_str(), "Usuário ou senha inválidos", LoginField::Senha, false},
      {"NINGUEM", nullptr, "Login não Existe!", LoginField::Usuario, false},
      {"ADMIN", nullptr, "", LoginField::None, false},  // not looked up
      {"  ", nullptr, "", LoginField::None, false},
      {"CAIXA2", nullptr, "", LoginField::None, false},
      {"CAIXA2", "SENHA", "Senha Incorreta!", LoginField::Senha, false},  // stored in lower case
      {"CAIXA2", "", "", LoginField::None, false},
      {"CAIXA1", "1234", "", LoginField::None, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.usuario) + " / " + (step.senha ? step.senha : "-"));
    prompter.warnings.clear();
    screen.usuario = step.usuario;
    if (step.senha) {
      screen.senha = step.senha;
      screen.edtSenhaExit();
    } else {
      screen.edtUsuarioExit();
    }
    EXPECT_EQ(prompter.warnings.empty() ? "" : prompter.warnings[0], std::string(step.warning));
    EXPECT_EQ(screen.TakeFocusRequest(), step.focus);
    EXPECT_EQ(screen.LoginAceito(), step.accepted);
    EXPECT_EQ(screen.TakeCloseRequest(), step.accepted);  // an accepted login closes the form
  }
  EXPECT_EQ(screen.Operador().ven_id, 1);
  EXPECT_EQ(screen.Operador().login, "CAIXA1");
  screen.FormClose();
  EXPECT_FALSE(screen.EncerraPrograma());
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(LoginScreenTest, ClosingEndsTheProgramUnlessAnOperatorIsStillAccepted) {
  OpenShopWithOperators();
  screen.btnEntrarClick();  // nothing accepted yet: ENTRAR does not close
  EXPECT_FALSE(screen.TakeCloseRequest());
  screen.FormClose();
  EXPECT_TRUE(screen.EncerraPrograma());

  screen.usuario = "CAIXA1";
  screen.senha = "1234";
  screen.edtSenhaExit();
  screen.cbxEmpresaEnter();  // both fields filled: the login stays accepted
  EXPECT_TRUE(screen.LoginAceito());
  screen.senha.clear();
  screen.cbxEmpresaEnter();
  EXPECT_FALSE(screen.LoginAceito());
  screen.FormClose();
  EXPECT_TRUE(screen.EncerraPrograma());

  screen.senha = "1234";
  screen.edtSenhaExit();
  screen.btnCancelarClick();  // CANCELAR ends the program even after an accepted login
  EXPECT_TRUE(screen.TakeCloseRequest());
  screen.FormClose();
  EXPECT_TRUE(screen.EncerraPrograma());
}

}  // namespace
