#pragma once
// What the USB port needs of the platform: the device interfaces present under an interface
// class, and a connection to one of them. The classes keep their Windows identifiers, the
// names the shop's tools and settings know them by; on this machine:
// - USB printing: libusb devices with a printer-class interface (bulk endpoints);
// - ports: the ttyUSB and ttyACM devices of USB serial adapters, identified through sysfs;
// - all USB devices: the libusb device list;
// - printers (spooler queues) and the "\TM" class of some receipt printers have no
//   equivalent that tells the vendor and product identifiers, and list nothing here.
// Tests put a recorded device list and a scripted transport in its place.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/ports/device_error.h"

namespace devices {

inline constexpr std::string_view kUsbPrintingClass = "{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";
inline constexpr std::string_view kPortsClass = "{4d36e978-e325-11ce-bfc1-08002be10318}";
inline constexpr std::string_view kPrintersClass = "{4d36e979-e325-11ce-bfc1-08002be10318}";
inline constexpr std::string_view kTMClass = "{5dd901c0-bcf4-11d1-9738-008029e6a5b3}";
inline constexpr std::string_view kUsbDevicesClass = "{a5dcbf10-6530-11d2-901f-00c04fb951ed}";

// One device interface as the platform lists it.
struct UsbInterfaceInfo {
  std::string vendorId;  // hexadecimal, as read
  std::string productId;
  std::string path;        // what Open takes
  std::string location;    // where the device sits on the bus
  std::string setupClass;  // the device's own identity: one physical device, one value
  std::string hardwareId;
  std::string friendlyName;
};

// A failed transfer; the message is the system's text, "TimeOut" when time ran out.
class UsbIoError : public DeviceError {
 public:
  using DeviceError::DeviceError;
};

inline constexpr std::string_view kUsbTimeOut = "TimeOut";

// One open device.
class UsbConnection {
 public:
  virtual ~UsbConnection() = default;
  // Writes all of `data` within `timeoutMs` and returns the count; raises UsbIoError.
  virtual std::size_t Write(std::string_view data, int timeoutMs) = 0;
  // At most `maxBytes` that arrive within `timeoutMs`; empty when none came. Raises
  // UsbIoError when the device fails.
  virtual std::string Read(std::size_t maxBytes, int timeoutMs) = 0;
  // Drops what waits to be read or written.
  virtual void Purge() = 0;
  // Raises UsbIoError when the device does not close cleanly; closed in every case.
  virtual void Close() = 0;
};

class UsbPlatform {
 public:
  virtual ~UsbPlatform() = default;
  // The interfaces present under `interfaceClass`; nullopt when that class cannot be listed.
  virtual std::optional<std::vector<UsbInterfaceInfo>> ListInterfaces(std::string_view interfaceClass) = 0;
  // Raises UsbIoError with the system's text.
  virtual std::unique_ptr<UsbConnection> Open(const std::string& path) = 0;
};

// This machine's USB: libusb for devices, sysfs for their serial ports.
std::shared_ptr<UsbPlatform> LinuxUsbPlatform();

}  // namespace devices
