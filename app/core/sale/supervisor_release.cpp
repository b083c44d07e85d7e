/*
 * Keeps the state behind the release dialog: leaving a field checks what was typed and records the
 * outcome in flags. The handlers move no focus and close no window themselves; they leave a
 * request in foco_ or fechar_, which the Take methods hand over once. An accepted pair runs on
 * into btnEntrarClick.
 */
#include "app/core/sale/supervisor_release.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "app/core/start/login_check.h"
#include "util/strings.h"

namespace app {

std::string TituloLiberacao(ModoLiberacao modo) {
  switch (modo) {
    case ModoLiberacao::Sangria: return "Liberação para Sangria";
    case ModoLiberacao::Gaveta: return "Abertura da Gaveta";
    case ModoLiberacao::Desconto: return "Liberar Desconto";
    case ModoLiberacao::Excluir: return "Liberar Excluir";
    case ModoLiberacao::Cancelar: return "Liberar Cancelar";
  }
  // Reached by a number cast to the enum that names no mode, such as 1 or 4; configurar_tela shows
  // the message as an error.
  throw std::invalid_argument("Modo de liberação desconhecido: " + std::to_string(static_cast<int>(modo)));
}

void SupervisorRelease::configurar_tela() {
  vCancelar_ = false;
  try {
    titulo = TituloLiberacao(modo_);
  } catch (const std::exception& e) {
    prompter_.ShowError(std::string("Falha ao Configurar Tela - ") + e.what());
  }
}

void SupervisorRelease::edtUsuarioExit() {
  // ADMIN skips only this lookup: edtSenhaExit still checks its password.
  if (util::Trim(usuario).empty() || usuario == "ADMIN") return;
  try {
    loginRecusado = !LoginExiste(connection_, usuario);
    if (loginRecusado) {
      prompter_.ShowWarning("Login não Existe!");
      foco_ = ReleaseField::Usuario;
    }
  } catch (const CredenciaisInvalidas& e) {
    loginRecusado = true;
    prompter_.ShowWarning(e.what());
    foco_ = ReleaseField::Usuario;
  } catch (const std::exception& e) {
    prompter_.ShowError(std::string("Falha ao Liberar Acesso - ") + e.what());
  }
}

void SupervisorRelease::edtSenhaExit() {
  if (senha.empty()) return;
  try {
    // A mismatch stores an empty result, so a supervisor accepted earlier does not survive it.
    supervisor_ = ConferirSenha(connection_, usuario, senha);
    loginAceito_ = supervisor_.has_value();
    senhaRecusada = !loginAceito_;
    if (!loginAceito_) {
      prompter_.ShowWarning("Senha Incorreta!");
      foco_ = ReleaseField::Senha;
      return;
    }
    btnEntrarClick();
  } catch (const CredenciaisInvalidas& e) {
    // The throw came before the assignment, so an earlier supervisor is still held and has to be
    // cleared here.
    supervisor_.reset();
    loginAceito_ = false;
    senhaRecusada = true;
    prompter_.ShowWarning(e.what());
    foco_ = ReleaseField::Senha;
  } catch (const std::exception& e) {
    prompter_.ShowError(std::string("Falha ao Liberar Acesso - ") + e.what());
  }
}

void SupervisorRelease::btnEntrarClick() {
  if (loginAceito_) fechar_ = true;
}

void SupervisorRelease::btnCancelarClick() {
  vCancelar_ = true;
  fechar_ = true;
}

// Reading also resets, so one event cannot move the focus twice.
ReleaseField SupervisorRelease::TakeFocusRequest() { return std::exchange(foco_, ReleaseField::None); }

bool SupervisorRelease::TakeCloseRequest() { return std::exchange(fechar_, false); }

}  // namespace app
