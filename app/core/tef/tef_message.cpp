/*
 * Runs a message's countdown against a fixed end time, rearming a one-step timer until that time
 * passes or a click stops it.
 */
#include "app/core/tef/tef_message.h"

#include <algorithm>
#include <utility>

namespace app {

namespace {

constexpr util::wait::Millis kSegundo{1000};

}  // namespace

TefMessage::TefMessage(std::string mensagem, int tempoEspera)
    : lMensagem(std::move(mensagem)), fTempoEspera(tempoEspera), tEspera([this] { tEsperaTimer(); }) {}

void TefMessage::FormShow() {
  if (fTempoEspera <= 0) return;
  fFinalEspera = util::wait::Now() + util::wait::Millis(fTempoEspera);
  tEsperaTimer();
}

void TefMessage::tEsperaTimer() {
  // Measured from the end time at each step, so late timer calls do not add up.
  const auto restante = std::chrono::duration_cast<util::wait::Millis>(fFinalEspera - util::wait::Now());
  if (restante <= util::wait::Millis::zero()) {
    btOK = "OK";
    fechado_ = true;
  } else {
    // Whole division rounds down: 2500 ms left shows "OK (2)".
    btOK = "OK (" + std::to_string(restante / kSegundo) + ")";
    // Every second, and at the end exactly when the time is over.
    tEspera.Start(std::min(restante, kSegundo));
  }
  if (OnChange) OnChange();
}

void TefMessage::Parar() {
  tEspera.Stop();
  btOK = "OK";
}

void TefMessage::Clique() { Parar(); }

void TefMessage::btOKClick() {
  // The first click during a countdown only stops it; a second one closes.
  if (tEspera.Active()) {
    Parar();
    return;
  }
  fechado_ = true;
}

}  // namespace app
