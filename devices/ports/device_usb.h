#pragma once
// The USB port: a device found by the USB layer, opened by its place in the enumeration
// ("USB"), by the beginning of its name ("USB:TM-T20") or by its interface path.
#include <string>
#include <vector>

#include "devices/ports/device_class.h"
#include "devices/ports/usb_device_api.h"

namespace devices {

class TZOViDeviceWinUSB : public TZOViDeviceClass {
 public:
  // The device gives the USB layer its trace file (ArqLOG).
  explicit TZOViDeviceWinUSB(TZOViDevice* owner);

  std::string ClassName() const override { return "TZOViDeviceWinUSB"; }
  TZOViUSBWinDeviceAPI& WinUSB() { return fsWinUSB_; }

  int TimeOutMilissegundos() const override { return fsWinUSB_.TimeOut(); }
  void SetTimeOutMilissegundos(int value) override { fsWinUSB_.SetTimeOut(value); }
  void Conectar(const std::string& aPorta, int aTimeOutMilissegundos) override;
  void Desconectar(bool ignorarErros = true) override;
  void EnviaString(const std::string& aString) override;
  std::string LeString(int aTimeOutMilissegundos, int numBytes, const std::string& terminador) override;
  void Limpar() override;

  // Appends "USB:" + the name of every device found.
  void AcharPortasUSB(std::vector<std::string>& aStringList);
  // The kind and protocol of the device behind `aPorta` ("USB...", a serial port or an
  // interface path), from the identification table. For a USB port whose device is a
  // virtual serial port, the owner's port string becomes that serial port, so the device is
  // then driven as a serial port. Nothing changes when no device matches.
  void DetectarTipoEProtocoloDispositivoUSB(const std::string& aPorta, TZOViUSBHardwareType& tipoHardware,
                                            int& protocoloZOVi);

 private:
  TZOViUSBWinDeviceAPI fsWinUSB_;
};

}  // namespace devices
