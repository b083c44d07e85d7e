#pragma once
// What sysfs tells of USB devices: the serial ports (ttyUSB, ttyACM) of USB adapters with
// the identifiers of the device behind them, and the maker and product strings a device
// reported when it was plugged in (read without opening the device).
#include <string>
#include <vector>

#include "devices/ports/usb_platform.h"

namespace devices {

// `sysfsRoot` is "/sys" on the machine; tests give a tree of their own.
std::vector<UsbInterfaceInfo> ListUsbSerialPorts(const std::string& sysfsRoot);

// "<manufacturer> <product>" of the device at `location` (its sysfs name, "1-2.3"); empty
// when sysfs has neither.
std::string UsbDeviceStrings(const std::string& sysfsRoot, const std::string& location);

// "USB\VID_04B8&PID_0E03&REV_0100".
std::string UsbHardwareId(unsigned vendorId, unsigned productId, unsigned release);

}  // namespace devices
