#pragma once
// A supervisor at the release dialog, on the real presenter: types the scripted logins and
// passwords in turn until one closes the dialog, and presses Cancelar when the script runs
// out (the only other way out of the dialog). Records the titles shown; `failure` makes
// the dialog itself fail.
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/sale/supervisor_release.h"

class ScriptedRelease : public app::ReleaseDialog {
 public:
  struct Login {
    std::string usuario;
    std::string senha;
  };

  void Executar(app::SupervisorRelease& tela) override {
    if (failure) throw std::runtime_error("falha no diálogo");
    tela.configurar_tela();
    titles.push_back(tela.titulo);
    while (!logins.empty()) {
      const Login login = logins.front();
      logins.pop_front();
      tela.usuario = login.usuario;
      tela.edtUsuarioExit();
      tela.senha = login.senha;
      tela.edtSenhaExit();
      if (tela.TakeCloseRequest()) return;
    }
    tela.btnCancelarClick();
    tela.TakeCloseRequest();
  }

  std::deque<Login> logins;
  std::vector<std::string> titles;
  bool failure = false;
};
