/*
 * Joins libusb devices and USB serial ports behind one UsbPlatform: the interface class decides
 * who lists, and a path beginning with "/dev/" goes to the serial side. Callers share one instance
 * for as long as any of them holds it.
 */
#include <mutex>

#include "devices/ports/usb_libusb.h"
#include "devices/ports/usb_platform.h"
#include "devices/ports/usb_sysfs.h"
#include "devices/ports/usb_tty.h"

namespace devices {

namespace {

constexpr const char* kSysfsRoot = "/sys";

class LinuxUsb : public UsbPlatform {
 public:
  std::optional<std::vector<UsbInterfaceInfo>> ListInterfaces(std::string_view interfaceClass) override {
    if (interfaceClass == kUsbPrintingClass) return libusb_.List(interfaceClass, true);
    if (interfaceClass == kUsbDevicesClass) return libusb_.List(interfaceClass, false);
    if (interfaceClass == kPortsClass) return ListUsbSerialPorts(kSysfsRoot);
    return std::nullopt;
  }

  std::unique_ptr<UsbConnection> Open(const std::string& path) override {
    if (path.starts_with("/dev/")) return OpenUsbSerialPort(path);
    return libusb_.Open(path);
  }

 private:
  LibusbDevices libusb_{kSysfsRoot};
};

}  // namespace

std::shared_ptr<UsbPlatform> LinuxUsbPlatform() {
  static std::mutex mutex;
  static std::weak_ptr<UsbPlatform> shared;
  // Looking up and creating stay under one lock, or two threads could each build a platform.
  const std::lock_guard lock(mutex);
  std::shared_ptr<UsbPlatform> platform = shared.lock();
  if (!platform) {
    platform = std::make_shared<LinuxUsb>();
    shared = platform;
  }
  return platform;
}

}  // namespace devices
