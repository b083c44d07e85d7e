#pragma once
// The USB port. Printers on USB are reached through their /dev/usb/lp device (a parallel
// port string) until this port drives them directly; activating a "USB" port string fails
// with a clear message and the USB enumeration finds nothing.
#include <string>
#include <vector>

#include "devices/device_class.h"

namespace devices {

class TZOViDeviceWinUSB : public TZOViDeviceClass {
 public:
  explicit TZOViDeviceWinUSB(TZOViDevice* owner) : TZOViDeviceClass(owner) {}

  std::string ClassName() const override { return "TZOViDeviceWinUSB"; }
  void Conectar(const std::string& aPorta, int aTimeOutMilissegundos) override;
  void AcharPortasUSB(std::vector<std::string>&) {}
};

}  // namespace devices
