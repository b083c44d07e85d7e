#pragma once
// What the Bluetooth port needs of the platform: the adapter (on or off), the paired devices
// with their names and classes of device, and client sockets on a service. On this machine
// BlueZ: the adapter and paired devices through its D-Bus interface, sockets over RFCOMM on
// the channel the device's service record gives. Tests put a scripted stack in its place.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/ports/device_error.h"

namespace devices {

// The Serial Port Profile service.
inline constexpr std::string_view kSerialPortProfileUuid = "00001101-0000-1000-8000-00805F9B34FB";

struct BluetoothDeviceInfo {
  std::string name;
  std::string address;  // "00:11:22:33:44:55"
  std::uint32_t classOfDevice = 0;
};

// The link broke (the peer went away or the connection reset): a send may reconnect and try
// again. Other failures are plain DeviceErrors.
class BluetoothIoError : public DeviceError {
 public:
  using DeviceError::DeviceError;
};

class BluetoothSocket {
 public:
  virtual ~BluetoothSocket() = default;
  // Raises DeviceError with the reason when the device cannot be reached.
  virtual void Connect(int timeoutMs) = 0;
  virtual bool IsConnected() const = 0;
  // Sends every byte; raises BluetoothIoError when the link broke.
  virtual void Send(std::string_view bytes) = 0;
  // What arrives within `timeoutMs`; empty when nothing came.
  virtual std::string Receive(int timeoutMs) = 0;
  virtual void Close() = 0;
};

// The paired devices and the adapter's state.
class BluetoothAdapter {
 public:
  virtual ~BluetoothAdapter() = default;
  virtual bool IsOn() = 0;
  virtual void TurnOn() = 0;
  // nullopt when the adapter keeps no list.
  virtual std::optional<std::vector<BluetoothDeviceInfo>> PairedDevices() = 0;
};

class IBluetoothStack : public BluetoothAdapter {
 public:
  // Whether this program may use Bluetooth at all.
  virtual bool PermissionGranted() { return true; }
  // A client socket on `device` for the service, not connected yet; nullptr when none can
  // be made.
  virtual std::unique_ptr<BluetoothSocket> CreateSocket(const BluetoothDeviceInfo& device,
                                                        std::string_view serviceUuid) = 0;
  // Milliseconds a connection may take.
  virtual int SocketTimeOut() const = 0;
  virtual void SetSocketTimeOut(int value) = 0;
};

// BlueZ: `adapter` empty means the adapter and paired devices of the D-Bus service.
std::shared_ptr<IBluetoothStack> BluezStack(std::unique_ptr<BluetoothAdapter> adapter = nullptr);

}  // namespace devices
