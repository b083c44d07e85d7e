/*
 * Holds what the drawer models share: activating the owner's port and keeping the interval between
 * openings. A derived model calls the base AbreGaveta first, sends its own pulse, and then calls
 * AgendarProximaAbertura to start the next interval.
 */
#include "devices/drawer/drawer_model.h"

#include <chrono>
#include <cmath>

#include "devices/drawer/drawer.h"
#include "devices/ports/device.h"
#include "devices/ports/device_error.h"

namespace devices {

namespace {

constexpr util::wait::Millis kPassoEspera{50};

TZOViDevice& DeviceOf(TZOViGAV* owner) {
  if (owner == nullptr) throw DeviceError("Essa Classe deve ser instanciada por TZOViGAV");
  return owner->Device();
}

}  // namespace

TZOViGAVClass::TZOViGAVClass(TZOViGAV* owner) : fpDevice_(&DeviceOf(owner)) { fpDevice_->SetDefaultValues(); }

void TZOViGAVClass::AgendarProximaAbertura() {
  // The interval is read at this moment, so changing it later does not move an opening already
  // scheduled.
  fpProximaAbertura_ = util::wait::Now() + util::wait::Millis(fpAberturaIntervalo_);
}

void TZOViGAVClass::Ativar() {
  if (fpAtivo_) return;
  if (!Device().Porta().empty()) Device().Ativar();
  // With an empty port string the model becomes active without opening anything; models that need
  // a port must check for one themselves.
  fpAtivo_ = true;
}

void TZOViGAVClass::Desativar() {
  if (!fpAtivo_) return;
  if (!Device().Porta().empty()) Device().Desativar();
  fpAtivo_ = false;
}

void TZOViGAVClass::AbreGaveta() {
  if (!fpProximaAbertura_ || util::wait::Now() >= *fpProximaAbertura_) return;
  switch (fpAberturaAntecipada_) {
    case aaIgnorar: return;
    case aaException: {
      const double segundos = std::chrono::duration<double>(*fpProximaAbertura_ - util::wait::Now()).count();
      // Rounded to whole seconds: 4.6 s is shown as 5, while less than half a second rounds to 0
      // and leaves the number out of the message.
      const long long inteiros = std::llround(segundos);
      throw DeviceError("Carregando o Capacitor. Aguarde " +
                        (inteiros == 0 ? std::string() : std::to_string(inteiros)) + " segundos");
    }
    case aaAguardar:
      while (util::wait::Now() < *fpProximaAbertura_) {
        // Processing events can call back into the component during the wait; TZOViGAV::AbreGaveta
        // ignores such nested openings.
        if (Device().ProcessMessages()) util::wait::ProcessEvents();
        util::wait::Sleep(kPassoEspera);
      }
      return;
  }
}

}  // namespace devices
