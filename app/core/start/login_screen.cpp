/*
 * Runs the login form as a small state machine. FormCreate reads the settings and connects, the
 * field events check the operator against the main connection, and FormClose turns the result into
 * the decision to go on or end. Events never touch a widget: they change the public state or leave
 * a focus or close request, which the form collects through the two Take methods.
 */
#include "app/core/start/login_screen.h"

#include <exception>
#include <utility>

#include "app/core/start/login_check.h"
#include "app/core/start/shop_schema.h"
#include "util/strings.h"

namespace app {

namespace {

constexpr const char* kTela = "Login";
constexpr const char* kFalhaConexao = "Falha ao Conectar Banco de Dados!";
constexpr const char* kFalhaConexaoImportacao = "Falha ao Conectar Banco de Dados de Importação!";

}  // namespace

LoginScreen::LoginScreen(std::string shopFolder, ShopConnections& conexoes, Prompter& prompter, ErrorLog& errorLog)
    : shopFolder_(std::move(shopFolder)), conexoes_(conexoes), prompter_(prompter), errorLog_(errorLog) {}

void LoginScreen::FormCreate() {
  alias_ = LerAliasIni(shopFolder_);
  if (!alias_.existe) {
    // Without ALIAS.INI there are no companies to switch between, and no connection is attempted.
    trocarHabilitado = false;
    return;
  }
  empresas.clear();
  varBD_.clear();
  for (const EmpresaBD& company : alias_.empresas) {
    // Both lists grow together, because cbxEmpresaExit uses one index for the company's name and
    // its database.
    empresas.push_back(util::UpperCase(company.nome));
    varBD_.push_back(company.banco);
  }
  if (!varBD_.empty()) {
    // Company 1 is last in the list: with three companies the order is 3, 2, 1 and the selected
    // index is 2.
    empresa = static_cast<int>(varBD_.size()) - 1;
    conectar_banco(varBD_.back());
  }
  if (!alias_.bancoImportacao.empty()) conectar_bancoImportacao(alias_.bancoImportacao);
}

void LoginScreen::conectar_banco(const std::string& varCaminhoBD) {
  try {
    conexoes_.Conectar(alias_, varCaminhoBD);
  } catch (const BancoDesatualizado& e) {
    RecusarBanco(e.what());
    return;
  } catch (const std::exception& e) {
    AnotarFalhaDeConexao(kFalhaConexao, varCaminhoBD, e);
    RecusarBanco(kFalhaConexao);
    return;
  }
  // Without a Database1 the optional stays unset, which callers can tell apart from a setting of
  // false.
  if (!alias_.database1.empty()) consultaEstoque_ = alias_.consultarEstoque;
  falhaConexao = false;
  camposEditaveis = true;
}

void LoginScreen::RecusarBanco(const std::string& aviso) {
  falhaConexao = true;
  camposEditaveis = false;
  prompter_.ShowWarning(aviso);
}

// A failure here only warns: the login fields stay as the main connection left them, so the
// operator can still log in.
void LoginScreen::conectar_bancoImportacao(const std::string& varCaminhoBD) {
  try {
    conexoes_.ConectarImportacao(alias_, varCaminhoBD);
  } catch (const std::exception& e) {
    AnotarFalhaDeConexao(kFalhaConexaoImportacao, varCaminhoBD, e);
    prompter_.ShowWarning(kFalhaConexaoImportacao);
  }
}

void LoginScreen::AnotarFalhaDeConexao(const std::string& aviso, const std::string& banco,
                                       const std::exception& falha) {
  errorLog_.anotar(kTela, aviso, banco + ": " + falha.what());
}

void LoginScreen::Refuse(const std::string& warning, LoginField field) {
  prompter_.ShowWarning(warning);
  foco_ = field;
}

void LoginScreen::edtUsuarioExit() {
  // ADMIN skips only this early existence check; edtSenhaExit still looks it up together with the
  // password.
  if (util::Trim(usuario).empty() || usuario == "ADMIN") return;
  try {
    if (!LoginExiste(conexoes_.fdcConexao, usuario)) Refuse("Login não Existe!", LoginField::Usuario);
  } catch (const CredenciaisInvalidas& e) {
    Refuse(e.what(), LoginField::Usuario);
  } catch (const std::exception& e) {
    prompter_.ShowError(std::string("Falha ao Acessar Sistema - ") + e.what());
  }
}

void LoginScreen::edtSenhaExit() {
  if (senha.empty()) return;
  try {
    // The login is checked again together with the password, so acceptance does not depend on
    // edtUsuarioExit having run.
    const std::optional<CurrentOperator> accepted = ConferirSenha(conexoes_.fdcConexao, usuario, senha);
    if (!accepted) {
      loginAceito_ = false;
      Refuse("Senha Incorreta!", LoginField::Senha);
      return;
    }
    // The operator is stored before the login counts as accepted, and btnEntrarClick then requests
    // the close, so leaving the password field with a correct password is enough to enter.
    operador_ = *accepted;
    loginAceito_ = true;
    btnEntrarClick();
  } catch (const CredenciaisInvalidas& e) {
    loginAceito_ = false;
    Refuse(e.what(), LoginField::Senha);
  } catch (const std::exception& e) {
    prompter_.ShowError(std::string("Falha ao Acessar Sistema - ") + e.what());
  }
}

void LoginScreen::btnEntrarClick() {
  if (loginAceito_) fechar_ = true;
}

void LoginScreen::btnCancelarClick() {
  cancelado_ = true;
  fechar_ = true;
}

void LoginScreen::btnTrocarClick() {
  if (!trocarHabilitado) return;
  empresaHabilitada = true;
  foco_ = LoginField::Empresa;
}

void LoginScreen::cbxEmpresaEnter() {
  if (usuario.empty() || senha.empty()) loginAceito_ = false;
}

void LoginScreen::cbxEmpresaExit() {
  // The index comes from the form and is -1 when nothing is selected, so it is checked before
  // either list is read. A company without a name is not connected to.
  if (empresa < 0 || empresa >= static_cast<int>(varBD_.size()) ||
      empresas[static_cast<std::size_t>(empresa)].empty()) {
    return;
  }
  conectar_banco(varBD_[static_cast<std::size_t>(empresa)]);
}

void LoginScreen::FormClose() {
  encerraPrograma_ =
      LoginEncerraPrograma(util::Trim(usuario).empty(), util::Trim(senha).empty(), loginAceito_, cancelado_);
}

// Reading and clearing in one step means a request is acted on once, not again after the next
// event.
LoginField LoginScreen::TakeFocusRequest() { return std::exchange(foco_, LoginField::None); }

bool LoginScreen::TakeCloseRequest() { return std::exchange(fechar_, false); }

}  // namespace app
