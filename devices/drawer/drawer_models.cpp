/*
 * Implements the wirings: a command string sent through a common printer's port, or a timed pulse
 * on a serial port's control lines. The Gerbo model reuses the Menno sequence with the RTS levels
 * swapped and a longer pulse. Each model checks its requirements before the base opens the port.
 */
#include "devices/drawer/drawer_models.h"

#include "devices/drawer/drawer_command.h"
#include "devices/ports/device.h"
#include "devices/ports/device_error.h"
#include "util/wait.h"

namespace devices {

namespace {

constexpr int kTempoEscritaSerial = 1000;
constexpr int kIntervaloSerial = 5000;
constexpr util::wait::Millis kPulsoMenno{200};
constexpr util::wait::Millis kPulsoGerbo{300};
constexpr util::wait::Millis kLeituraMenno{300};

}  // namespace

TZOViGAVImpressoraComum::TZOViGAVImpressoraComum(TZOViGAV* owner) : TZOViGAVClass(owner) {
  SetModeloStr("Conectada a Imp.Comum");
  // This must follow the base constructor, which resets the device to its default settings.
  Device().SetHandShake(hsRTS_CTS);
}

void TZOViGAVImpressoraComum::Ativar() {
  if (Ativo()) return;
  if (Device().Porta().empty())
    throw DeviceError("Para usar Gaveta \"gavImpressoraComum\" deve ser definida uma Porta Paralela ou Serial");
  // A command whose part before " | " holds nothing would open nothing: it counts as missing.
  const std::string comando = DecodificarComandoGaveta(StrComando());
  if (comando.empty())
    throw DeviceError("Para usar Gaveta \"gavImpressoraComum\" deve ser definido uma String de comando em StrComando");
  TZOViGAVClass::Ativar();
  if (Device().IsSerialPort()) Device().Serial().SetWriteTimeOut(kTempoEscritaSerial);
  // The decoded bytes are kept for the whole activation, so AbreGaveta does not read StrComando
  // again.
  fsComando_ = comando;
}

void TZOViGAVImpressoraComum::AbreGaveta() {
  // When this throws because the interval has not passed, nothing is sent and the schedule stays
  // as it was.
  TZOViGAVClass::AbreGaveta();
  Device().EnviaString(fsComando_);
  AgendarProximaAbertura();
}

TZOViGAVSerialMenno::TZOViGAVSerialMenno(TZOViGAV* owner)
    : TZOViGAVSerialMenno(owner, "Menno Serial", false, kPulsoMenno) {}

TZOViGAVSerialMenno::TZOViGAVSerialMenno(TZOViGAV* owner, std::string modeloStr, bool rtsNoPulso,
                                         util::wait::Millis pulso)
    : TZOViGAVClass(owner), rtsNoPulso_(rtsNoPulso), pulso_(pulso) {
  SetModeloStr(std::move(modeloStr));
  SetAberturaIntervalo(kIntervaloSerial);
}

void TZOViGAVSerialMenno::Ativar() {
  if (Ativo()) return;
  if (!Device().IsSerialPort())
    throw DeviceError("Esse modelo de Gaveta requer\nPorta Serial: (COM1, COM2, COM3, ...)");
  TZOViGAVClass::Ativar();
  // The port is already open here. If setting a line fails, it must be closed at this level,
  // because the component does not yet count itself as active and its own Desativar would do
  // nothing.
  try {
    Device().Serial().SetDTR(true);
    Device().Serial().SetRTS(!rtsNoPulso_);
    // Activation starts an interval as well: with the initial 5000 ms, an opening requested right
    // after it is early and is handled according to AberturaAntecipada.
    AgendarProximaAbertura();
  } catch (...) {
    Desativar();
    throw;
  }
}

void TZOViGAVSerialMenno::AbreGaveta() {
  TZOViGAVClass::AbreGaveta();
  SerialLine& linha = Device().Serial();
  // Menno rests with RTS on and turns it off for 200 ms; Gerbo rests with it off and turns it on
  // for 300 ms. The resting level is restored after the pulse.
  linha.SetRTS(rtsNoPulso_);
  util::wait::Sleep(pulso_);
  linha.SetDTR(true);
  linha.SetRTS(!rtsNoPulso_);
  AgendarProximaAbertura();
}

// Reading the state blocks for 300 ms: DTR is dropped, DSR is read once the line has had time to
// settle, and DTR is raised again. DSR off means open.
bool TZOViGAVSerialMenno::GavetaAberta() {
  SerialLine& linha = Device().Serial();
  linha.SetDTR(false);
  util::wait::Sleep(kLeituraMenno);
  const bool dsr = linha.DSR();
  linha.SetDTR(true);
  return !dsr;
}

TZOViGAVSerialGerbo::TZOViGAVSerialGerbo(TZOViGAV* owner)
    : TZOViGAVSerialMenno(owner, "Gerbo Serial", true, kPulsoGerbo) {}

// Reads CTS directly, with no line change or delay; here the signal being on means open, the
// reverse of the Menno reading.
bool TZOViGAVSerialGerbo::GavetaAberta() { return Device().Serial().CTS(); }

}  // namespace devices
