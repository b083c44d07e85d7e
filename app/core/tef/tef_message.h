#pragma once
// The TEF's message dialog (TFrm_TEF_ExibeMensagem) without its widgets: a message shown for
// a time the TEF component gives. With a positive time the dialog counts down on its button,
// "OK (%d)" with the whole seconds left, and ends with OK once the time has passed; a click
// stops the countdown and the dialog stays until closed. The countdown runs on the injectable
// timer (util/wait.h).
#include <functional>
#include <string>

#include "util/wait.h"

namespace app {

class TefMessage {
 public:
  // `tempoEspera` in milliseconds; 0 shows the message until the operator closes it.
  TefMessage(std::string mensagem, int tempoEspera);

  std::string lMensagem;
  std::string btOK = "OK";
  // Called after each step of the countdown, for the form to show it (and close at its end).
  std::function<void()> OnChange;

  // Starts the countdown.
  void FormShow();
  // A click on the message or the form stops the countdown.
  void Clique();
  // A click on the button stops the countdown, or ends the dialog when none runs.
  void btOKClick();
  // The dialog ended with OK.
  bool Fechado() const { return fechado_; }

 private:
  void tEsperaTimer();
  void Parar();

  int fTempoEspera;
  util::wait::SteadyTime fFinalEspera{};
  util::wait::Timer tEspera;
  bool fechado_ = false;
};

}  // namespace app
