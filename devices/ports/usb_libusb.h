#pragma once
// USB devices through libusb: the device list, and bulk transfers on the interface of a
// printer (or, for a device listed among all USB devices, on its first interface with a bulk
// output). The interface path keeps the Windows form, "\\?\usb#vid_04b8&pid_0e03#1-2.3#{class}",
// with the device's place on the bus ("1-2.3", its sysfs name) as the instance, so the port
// strings that name such a path keep working.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/ports/usb_platform.h"

struct libusb_context;

namespace devices {

class LibusbDevices {
 public:
  // `sysfsRoot` gives the devices' maker and product strings without opening them.
  explicit LibusbDevices(std::string sysfsRoot);
  ~LibusbDevices();
  LibusbDevices(const LibusbDevices&) = delete;
  LibusbDevices& operator=(const LibusbDevices&) = delete;

  // nullopt when libusb cannot start (no USB file system, as in a container).
  std::optional<std::vector<UsbInterfaceInfo>> List(std::string_view interfaceClass, bool printersOnly);
  // Raises UsbIoError.
  std::unique_ptr<UsbConnection> Open(const std::string& path);

 private:
  bool Start();

  std::string sysfsRoot_;
  std::shared_ptr<libusb_context> context_;
  std::string startError_;
};

// The place on the bus named by an interface path of the form above; empty when it has none.
std::string LocationOfInterfacePath(std::string_view path);

}  // namespace devices
