#pragma once
// A client socket over RFCOMM: the channel of the service is looked up in the device's
// service records (SDP), then the socket connects to it. Connecting, sending and receiving
// are bounded by time-outs.
#include <memory>
#include <string>
#include <string_view>

#include "devices/ports/bluetooth_stack.h"

namespace devices {

// nullptr when the system cannot make an RFCOMM socket (no Bluetooth in the kernel, as in a
// container) or the address is not a Bluetooth address.
std::unique_ptr<BluetoothSocket> CreateRfcommSocket(const std::string& address, std::string_view serviceUuid);

}  // namespace devices
