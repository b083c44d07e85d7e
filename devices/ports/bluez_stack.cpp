/*
 * Joins an adapter, which answers for power and pairing, with RFCOMM sockets into one Bluetooth
 * stack; the adapter calls are passed on unchanged.
 */
#include "devices/ports/bluetooth_rfcomm.h"
#include "devices/ports/bluetooth_stack.h"
#include "devices/ports/bluez_dbus.h"

namespace devices {

namespace {

class Bluez : public IBluetoothStack {
 public:
  explicit Bluez(std::unique_ptr<BluetoothAdapter> adapter) : adapter_(std::move(adapter)) {}

  bool IsOn() override { return adapter_->IsOn(); }
  void TurnOn() override { adapter_->TurnOn(); }
  std::optional<std::vector<BluetoothDeviceInfo>> PairedDevices() override { return adapter_->PairedDevices(); }

  std::unique_ptr<BluetoothSocket> CreateSocket(const BluetoothDeviceInfo& device,
                                                std::string_view serviceUuid) override {
    return CreateRfcommSocket(device.address, serviceUuid);
  }

  // Only kept here, not applied to the sockets: the caller reads it and hands it over, as
  // TZOViDeviceBlueTooth::AbrirSocket does with Connect.
  int SocketTimeOut() const override { return socketTimeOut_; }
  void SetSocketTimeOut(int value) override { socketTimeOut_ = value; }

 private:
  std::unique_ptr<BluetoothAdapter> adapter_;
  int socketTimeOut_ = 5000;
};

}  // namespace

std::shared_ptr<IBluetoothStack> BluezStack(std::unique_ptr<BluetoothAdapter> adapter) {
  // adapter_ must not be null, since the calls above use it directly; a null argument selects the
  // system daemon.
  if (!adapter) adapter = std::make_unique<BluezDbusAdapter>();
  return std::make_shared<Bluez>(std::move(adapter));
}

}  // namespace devices
