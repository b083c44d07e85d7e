#pragma once
// The drawer wirings: a drawer on a receipt printer, opened by a command sent to the
// printer's port (any kind of port), and drawers on the control lines of a serial port.
#include <string>

#include "devices/drawer/drawer_model.h"
#include "util/wait.h"

namespace devices {

// Sends the bytes of StrComando (see drawer_command.h) to the port. Sets the handshake
// RTS/CTS when created.
class TZOViGAVImpressoraComum : public TZOViGAVClass {
 public:
  explicit TZOViGAVImpressoraComum(TZOViGAV* owner);
  // Raises when there is no port string or no command; a serial line gets a write time-out
  // of 1000 ms.
  void Ativar() override;
  void AbreGaveta() override;

 private:
  std::string fsComando_;
};

// Pulses the drawer by lowering RTS for 200 ms; tells it open when DSR is off while DTR is
// dropped. The interval, 5 s, runs from activation.
class TZOViGAVSerialMenno : public TZOViGAVClass {
 public:
  explicit TZOViGAVSerialMenno(TZOViGAV* owner);
  // Raises "Esse modelo de Gaveta requer\nPorta Serial: (COM1, COM2, COM3, ...)" unless the
  // port is serial; then raises DTR and sets RTS to its resting level.
  void Ativar() override;
  // RTS to its pulse level for the pulse's time, then DTR on and RTS back to rest.
  void AbreGaveta() override;
  bool GavetaAberta() override;

 protected:
  TZOViGAVSerialMenno(TZOViGAV* owner, std::string modeloStr, bool rtsNoPulso, util::wait::Millis pulso);

 private:
  bool rtsNoPulso_;
  util::wait::Millis pulso_;
};

// Pulses the drawer by raising RTS for 300 ms; tells it open while CTS is on.
class TZOViGAVSerialGerbo : public TZOViGAVSerialMenno {
 public:
  explicit TZOViGAVSerialGerbo(TZOViGAV* owner);
  bool GavetaAberta() override;
};

}  // namespace devices
