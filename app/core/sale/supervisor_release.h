#pragma once
// The supervisor release dialog (TFrm_Liberar) without its widgets: a supervisor types a
// login and a password to authorise one operation of the sale screen. The login is looked
// up as the field is left, the pair as the password field is left, and an accepted pair
// closes the dialog at once. It closes only on an accepted pair or on Cancelar (which the
// form also gives Esc): any other close request (the window's close button) is refused, so
// every check that opens it gets an answer. Messages go through the Prompter.
#include <optional>
#include <string>

#include "app/core/common/current_operator.h"
#include "app/core/common/prompter.h"
#include "app/db/db_connection.h"

namespace app {

// The operation the dialog is shown for (its Tag); the values are the dialog's own.
enum class ModoLiberacao { Sangria = 0, Gaveta = 2, Desconto = 3, Excluir = 5, Cancelar = 6 };

// The title strip (pnlSuperior) of each mode.
std::string TituloLiberacao(ModoLiberacao modo);

enum class ReleaseField { None, Usuario, Senha };

class SupervisorRelease {
 public:
  SupervisorRelease(db::Connection& connection, Prompter& prompter, ModoLiberacao modo)
      : connection_(connection), prompter_(prompter), modo_(modo) {}

  // FormShow: the title from the mode; a new showing starts without Cancelar.
  void configurar_tela();
  void edtUsuarioExit();
  void edtSenhaExit();
  void btnEntrarClick();
  void btnCancelarClick();
  // Whether a close request may close the dialog now.
  bool FormClose() const { return loginAceito_ || vCancelar_; }

  // The fields the supervisor fills.
  std::string usuario;  // edtUsuario
  std::string senha;    // edtSenha

  // What the dialog shows.
  std::string titulo;          // pnlSuperior
  bool loginRecusado = false;  // lblLogin in red: the login does not exist
  bool senhaRecusada = false;  // lblSenha in red: the password does not match

  ModoLiberacao Modo() const { return modo_; }
  bool LoginAceito() const { return loginAceito_; }
  bool vCancelar() const { return vCancelar_; }
  // The supervisor whose login and password were accepted (QUsuarioVEN_ID and login).
  const std::optional<CurrentOperator>& Supervisor() const { return supervisor_; }

  // The field the last event wants focused; cleared by the call.
  ReleaseField TakeFocusRequest();
  // Whether the last event closes the dialog; cleared by the call.
  bool TakeCloseRequest();

 private:
  db::Connection& connection_;
  Prompter& prompter_;
  ModoLiberacao modo_;
  bool loginAceito_ = false;
  bool vCancelar_ = false;
  std::optional<CurrentOperator> supervisor_;
  ReleaseField foco_ = ReleaseField::None;
  bool fechar_ = false;
};

// The dialog shown modally over its presenter until it closes.
class ReleaseDialog {
 public:
  virtual ~ReleaseDialog() = default;
  virtual void Executar(SupervisorRelease& tela) = 0;
};

}  // namespace app
