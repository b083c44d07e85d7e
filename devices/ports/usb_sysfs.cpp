/*
 * Builds the interface records of USB serial ports from sysfs alone, without opening a port. The
 * listing collects names from class/tty, follows each one's device link to its real folder, and
 * climbs from there to the USB device folder that holds the identifiers and strings. All paths
 * start at the root passed in, so a recorded tree works like the live one. An attribute that
 * cannot be read counts as empty, and a port without a USB folder is left out.
 */
#include "devices/ports/usb_sysfs.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "util/files.h"
#include "util/strings.h"

namespace devices {

namespace {

namespace fs = std::filesystem;

std::string ReadAttribute(const fs::path& folder, const char* name) {
  const fs::path file = folder / name;
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return {};
  try {
    return util::Trim(util::Utf8Left(util::ReadTextFile(file.string()), 256));
  } catch (const std::exception&) {
    return {};  // an attribute that cannot be read is taken as empty
  }
}

// Empty or non-hexadecimal text gives 0; "04b8" gives 0x04B8.
unsigned HexAttribute(const fs::path& folder, const char* name) {
  return static_cast<unsigned>(std::strtoul(ReadAttribute(folder, name).c_str(), nullptr, 16));
}

// The USB device folder (the one with idVendor) at or above `start`, within `root`.
fs::path UsbDeviceFolder(fs::path start, const fs::path& root) {
  std::error_code error;
  // The root is tested before the climb stops there, and a path that is its own parent ends the
  // loop. From .../1-2/1-2:1.0/ttyUSB0 the result is .../1-2.
  for (fs::path folder = std::move(start); !folder.empty() && folder != folder.parent_path();
       folder = folder.parent_path()) {
    if (fs::is_regular_file(folder / "idVendor", error)) return folder;
    if (folder == root) break;
  }
  return {};
}

std::string Label(const fs::path& usbFolder) {
  // Trim removes the joining space when one string is missing, and leaves nothing when both are.
  return util::Trim(ReadAttribute(usbFolder, "manufacturer") + " " + ReadAttribute(usbFolder, "product"));
}

bool IsUsbSerialName(const std::string& name) { return name.starts_with("ttyUSB") || name.starts_with("ttyACM"); }

}  // namespace

std::string UsbHardwareId(unsigned vendorId, unsigned productId, unsigned release) {
  char text[40];
  // The masks keep each number to four digits, so the text is 30 characters plus the terminator
  // and fits the buffer.
  std::snprintf(text, sizeof text, "USB\\VID_%04X&PID_%04X&REV_%04X", vendorId & 0xFFFF, productId & 0xFFFF,
                release & 0xFFFF);
  return text;
}

std::string UsbDeviceStrings(const std::string& sysfsRoot, const std::string& location) {
  return Label(fs::path(sysfsRoot) / "bus/usb/devices" / location);
}

std::vector<UsbInterfaceInfo> ListUsbSerialPorts(const std::string& sysfsRoot) {
  std::vector<UsbInterfaceInfo> ports;
  // Made canonical because the climb compares it with folders whose links are already resolved.
  const fs::path root = fs::weakly_canonical(fs::path(sysfsRoot));
  std::error_code error;
  fs::directory_iterator entries(root / "class/tty", error);
  if (error) return ports;
  std::vector<std::string> names;
  for (const auto& entry : entries)
    if (IsUsbSerialName(entry.path().filename().string())) names.push_back(entry.path().filename().string());
  // Directory order is unspecified, so sorting keeps the list stable. The order is textual:
  // ttyUSB10 comes before ttyUSB2.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    // An adapter unplugged since the names were read fails here and is skipped; the rest are still
    // listed.
    const fs::path device = fs::canonical(root / "class/tty" / name / "device", error);
    if (error) continue;
    const fs::path usb = UsbDeviceFolder(device, root);
    if (usb.empty()) continue;
    UsbInterfaceInfo port;
    port.vendorId = ReadAttribute(usb, "idVendor");
    port.productId = ReadAttribute(usb, "idProduct");
    port.path = "/dev/" + name;
    port.location = usb.filename().string();
    // Ports of one multi-port adapter share this value, since they climb to the same folder.
    port.setupClass = port.location;
    port.hardwareId =
        UsbHardwareId(HexAttribute(usb, "idVendor"), HexAttribute(usb, "idProduct"), HexAttribute(usb, "bcdDevice"));
    const std::string label = Label(usb);
    port.friendlyName = (label.empty() ? std::string("USB Serial") : label) + " (" + port.path + ")";
    ports.push_back(std::move(port));
  }
  return ports;
}

}  // namespace devices
