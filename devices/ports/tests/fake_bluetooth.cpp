/*
 * Plays a Bluetooth stack from a state that the test fills and reads. CreateSocket notes the
 * device and service and gives the socket a share of that state, so a failure or packet added
 * later still reaches an open socket, and the sent bytes outlive it.
 */
#include "fake_bluetooth.h"

#include "util/wait.h"

namespace testsupport {

namespace {

class FakeSocket : public devices::BluetoothSocket {
 public:
  explicit FakeSocket(std::shared_ptr<FakeBluetoothState> state) : state_(std::move(state)) {}

  void Connect(int) override {
    if (state_->connectFails) throw devices::DeviceError("Host is down");
    connected_ = true;
  }
  bool IsConnected() const override { return connected_; }

  void Send(std::string_view bytes) override {
    if (state_->otherSendError) throw devices::DeviceError("Invalid argument");
    // Counts down: with ioFailures at 2, two sends throw and the third is recorded. Bytes of a
    // failed send are not kept.
    if (state_->ioFailures > 0) {
      --state_->ioFailures;
      throw devices::BluetoothIoError("Connection reset by peer");
    }
    state_->sent += bytes;
  }

  std::string Receive(int timeoutMs) override {
    if (state_->packets.empty()) {
      util::wait::Sleep(util::wait::Millis(timeoutMs));
      return {};
    }
    std::string packet = std::move(state_->packets.front());
    state_->packets.pop_front();
    return packet;
  }

  void Close() override { connected_ = false; }

 private:
  std::shared_ptr<FakeBluetoothState> state_;
  bool connected_ = false;
};

}  // namespace

void FakeBluetooth::TurnOn() {
  // Counted before the failure, so refused attempts show too.
  ++state_->turnOns;
  if (state_->turnOnFails) throw devices::DeviceError("Bluetooth indisponível: nenhum adaptador Bluetooth");
  state_->on = true;
}

std::unique_ptr<devices::BluetoothSocket> FakeBluetooth::CreateSocket(const devices::BluetoothDeviceInfo& device,
                                                                      std::string_view serviceUuid) {
  // Returns before anything is noted, so socketsFor lists only sockets really made.
  if (state_->noSocket) return nullptr;
  state_->socketsFor.push_back(device.name);
  state_->services.emplace_back(serviceUuid);
  return std::make_unique<FakeSocket>(state_);
}

}  // namespace testsupport
