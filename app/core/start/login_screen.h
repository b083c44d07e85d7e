#pragma once
// The login form without its widgets: reads ALIAS.INI and connects to the last company
// listed when created (bringing its database up to the checkout's updates: a database that
// cannot be brought up takes no login, and the operator is told what is missing and the
// command that applies it), checks the login and the password as their fields are left,
// switches the company, and decides on closing whether the program goes on (an operator
// was accepted) or ends (CANCELAR, or closed without an accepted operator). TFrm_Login
// shows this state and forwards its field events here, so the flow runs (and is tested)
// without a window. Messages go through the Prompter; a connection that fails writes the
// engine's cause to the error log (VornLogError.log) before its warning is shown.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/core/common/current_operator.h"
#include "app/core/common/error_log.h"
#include "app/core/common/prompter.h"
#include "app/core/start/alias_ini.h"
#include "app/core/start/shop_connections.h"

namespace app {

enum class LoginField { None, Usuario, Senha, Empresa };

class LoginScreen {
 public:
  LoginScreen(std::string shopFolder, ShopConnections& conexoes, Prompter& prompter, ErrorLog& errorLog);

  // Lists the companies of ALIAS.INI, last first, selects company 1 and connects to it
  // and to the import database.
  void FormCreate();
  void conectar_banco(const std::string& varCaminhoBD);
  void conectar_bancoImportacao(const std::string& varCaminhoBD);

  // The form's events.
  void edtUsuarioExit();
  void edtSenhaExit();
  void btnEntrarClick();
  void btnCancelarClick();
  void btnTrocarClick();
  void cbxEmpresaEnter();
  void cbxEmpresaExit();
  // Closing the form: decides EncerraPrograma from the fields as they are now.
  void FormClose();

  // The fields the operator fills.
  std::string usuario;  // edtUsuario
  std::string senha;    // edtSenha
  int empresa = -1;     // the selected item of cbxEmpresa; -1 for none

  // What the form shows.
  std::vector<std::string> empresas;  // cbxEmpresa's items, upper case, last company first
  bool empresaHabilitada = false;     // cbxEmpresa enabled (after a company switch)
  bool trocarHabilitado = true;       // btnTrocar enabled (ALIAS.INI exists)
  bool falhaConexao = false;          // cbxEmpresa in red: the selected company did not connect
  bool camposEditaveis = true;        // edtUsuario and edtSenha editable

  bool LoginAceito() const { return loginAceito_; }
  bool EncerraPrograma() const { return encerraPrograma_; }
  const CurrentOperator& Operador() const { return operador_; }
  // [BD1] ConsultarEstoque when BD1 names its Database1; otherwise not set.
  std::optional<bool> ConsultaEstoque() const { return consultaEstoque_; }
  // ALIAS.INI as read by FormCreate.
  const AliasIni& Alias() const { return alias_; }

  // The field the last event wants focused; cleared by the call.
  LoginField TakeFocusRequest();
  // Whether the last event closes the form (ENTRAR with an accepted login, CANCELAR);
  // cleared by the call.
  bool TakeCloseRequest();

 private:
  void Refuse(const std::string& warning, LoginField field);
  // The selected company's database took no connection: the warning, the company list in
  // red, the login fields read-only.
  void RecusarBanco(const std::string& aviso);
  // The connection to `banco` (as ALIAS.INI names it) failed with `falha`: the engine's cause
  // in the error log, under `aviso`, the warning the operator is then shown.
  void AnotarFalhaDeConexao(const std::string& aviso, const std::string& banco, const std::exception& falha);

  std::string shopFolder_;
  ShopConnections& conexoes_;
  Prompter& prompter_;
  ErrorLog& errorLog_;
  AliasIni alias_;
  std::vector<std::string> varBD_;  // parallel to empresas: each company's database
  bool loginAceito_ = false;
  bool cancelado_ = false;
  bool encerraPrograma_ = true;
  CurrentOperator operador_;
  std::optional<bool> consultaEstoque_;
  LoginField foco_ = LoginField::None;
  bool fechar_ = false;
};

}  // namespace app
