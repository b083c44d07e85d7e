#pragma once
// The BlueZ daemon's view of the adapter and the paired devices, asked over the system
// D-Bus (org.bluez: the object manager's GetManagedObjects, the adapter's Powered property).
// Each question opens its own private connection and closes it after the answer.
#include <optional>
#include <string>
#include <vector>

#include "devices/ports/bluetooth_stack.h"

namespace devices {

class BluezDbusAdapter : public BluetoothAdapter {
 public:
  // Milliseconds the daemon has to answer.
  static constexpr int kCallTimeOutMs = 5000;

  // Without the bus or the daemon there is no adapter: it is off and keeps no list.
  bool IsOn() override;
  std::optional<std::vector<BluetoothDeviceInfo>> PairedDevices() override;
  // Raises DeviceError "Bluetooth indisponível: ..." when the bus, the daemon or an adapter
  // is missing or the adapter refuses.
  void TurnOn() override;
};

}  // namespace devices
