#pragma once
// The Bluetooth port. Until it connects to paired devices, activating a "BTH:" port string
// fails with a clear message and the Bluetooth enumeration finds nothing.
#include <string>
#include <vector>

#include "devices/device_class.h"

namespace devices {

class TZOViDeviceBlueTooth : public TZOViDeviceClass {
 public:
  explicit TZOViDeviceBlueTooth(TZOViDevice* owner) : TZOViDeviceClass(owner) {}

  std::string ClassName() const override { return "TZOViDeviceBlueTooth"; }
  void Conectar(const std::string& aPorta, int aTimeOutMilissegundos) override;
  void AcharPortasBlueTooth(std::vector<std::string>&, bool) {}
};

}  // namespace devices
