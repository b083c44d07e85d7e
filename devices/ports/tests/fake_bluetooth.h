#pragma once
// A Bluetooth stack for tests: a scripted adapter with its paired devices, and sockets that
// record what is sent, fail as told and deliver given packets (a receive with no packet
// waits its whole time-out on the installed, fake, timing).
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/ports/bluetooth_stack.h"

namespace testsupport {

struct FakeBluetoothState {
  bool permission = true;
  bool on = true;
  bool turnOnFails = false;
  int turnOns = 0;
  std::optional<std::vector<devices::BluetoothDeviceInfo>> paired = std::vector<devices::BluetoothDeviceInfo>{};
  bool noSocket = false;
  bool connectFails = false;
  std::vector<std::string> socketsFor;  // device name of every socket made
  std::vector<std::string> services;
  int ioFailures = 0;  // sends that fail with a broken link, in a row
  bool otherSendError = false;
  std::string sent;
  std::deque<std::string> packets;
  int socketTimeOut = 5000;
};

class FakeBluetooth : public devices::IBluetoothStack {
 public:
  FakeBluetoothState& State() { return *state_; }

  bool PermissionGranted() override { return state_->permission; }
  bool IsOn() override { return state_->on; }
  void TurnOn() override;
  std::optional<std::vector<devices::BluetoothDeviceInfo>> PairedDevices() override { return state_->paired; }
  std::unique_ptr<devices::BluetoothSocket> CreateSocket(const devices::BluetoothDeviceInfo& device,
                                                         std::string_view serviceUuid) override;
  int SocketTimeOut() const override { return state_->socketTimeOut; }
  void SetSocketTimeOut(int value) override { state_->socketTimeOut = value; }

 private:
  std::shared_ptr<FakeBluetoothState> state_ = std::make_shared<FakeBluetoothState>();
};

}  // namespace testsupport
