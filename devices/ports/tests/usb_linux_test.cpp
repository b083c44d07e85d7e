// This machine's USB: sysfs read from a tree laid out as the kernel does, libusb as it is
// here, and a USB serial port played by a pty.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "devices/ports/device_error.h"
#include "devices/ports/usb_device_api.h"
#include "devices/ports/usb_libusb.h"
#include "devices/ports/usb_sysfs.h"
#include "devices/ports/usb_tty.h"
#include "testsupport/pty_pair.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"

namespace {

using namespace devices;
namespace fs = std::filesystem;

// A sysfs tree with two USB serial adapters (one without strings), a ttyACM modem whose
// device folder is its interface, and a serial port that is not on USB.
class SysfsTree {
 public:
  // The first two ports link to a folder two levels below their device (1-2, then 1-2:1.0, then
  // ttyUSB0), while the modem's link stops at the interface, one level below 2-1.3. A search that
  // climbed a fixed number of levels for idVendor would therefore miss one of the two shapes.
  SysfsTree() {
    Device("devices/pci0000:00/usb1/1-2", "067b", "2303", "0300", "Prolific Technology Inc.", "USB-Serial Controller");
    Port("ttyUSB0", "devices/pci0000:00/usb1/1-2/1-2:1.0/ttyUSB0");
    // Without maker and product this adapter has to fall back on the general name "USB Serial
    // (/dev/ttyUSB1)".
    Device("devices/pci0000:00/usb1/1-4", "1a86", "7523", "0264", "", "");
    Port("ttyUSB1", "devices/pci0000:00/usb1/1-4/1-4:1.0/ttyUSB1");
    Device("devices/pci0000:00/usb2/2-1.3", "0483", "5740", "0200", "STMicroelectronics", "Virtual COM Port");
    Port("ttyACM0", "devices/pci0000:00/usb2/2-1.3/2-1.3:1.0");
    // The serial8250 branch holds no idVendor on any level, so ttyS0 has no USB identity and must
    // stay out of the listing.
    fs::create_directories(Root() + "/devices/platform/serial8250/tty/ttyS0");
    Port("ttyS0", "devices/platform/serial8250");
    fs::create_directories(Root() + "/bus/usb/devices");
    // The bus folder indexes devices by location alone, whereas the real folder also needs the
    // controller's path. The string lookup below is given just "1-2" and the root.
    fs::create_directory_symlink(Root() + "/devices/pci0000:00/usb1/1-2", Root() + "/bus/usb/devices/1-2");
  }
  std::string Root() const { return dir_.Path(); }

 private:
  void Device(const std::string& folder, const char* vid, const char* pid, const char* release, const char* maker,
              const char* product) {
    const std::string path = Root() + "/" + folder;
    fs::create_directories(path);
    // Values end in a line feed, as sysfs attributes do; the identifiers expected by the tests
    // have none, so the reader has to strip it.
    util::WriteFileAtomic(path + "/idVendor", std::string(vid) + "\n");
    util::WriteFileAtomic(path + "/idProduct", std::string(pid) + "\n");
    util::WriteFileAtomic(path + "/bcdDevice", std::string(release) + "\n");
    // An empty text leaves the file out instead of writing an empty one, because the kernel shows
    // no attribute for a string the device does not supply.
    if (*maker) util::WriteFileAtomic(path + "/manufacturer", std::string(maker) + "\n");
    if (*product) util::WriteFileAtomic(path + "/product", std::string(product) + "\n");
  }
  // /sys/class/tty/NAME with its "device" link.
  void Port(const std::string& name, const std::string& deviceFolder) {
    const std::string entry = Root() + "/class/tty/" + name;
    fs::create_directories(entry);
    fs::create_directories(Root() + "/" + deviceFolder);
    fs::create_directory_symlink(Root() + "/" + deviceFolder, entry + "/device");
  }

  // Already built when the constructor's body runs, so Root() can be used there although the
  // member is declared last.
  testsupport::TempDir dir_;
};

// The rows are expected in order of port name, not in the order the tree was built: ttyACM0 was
// made third and comes first. Identifiers keep the lower case of sysfs, while the hardware ID
// shows them upper-cased, as 1a86 becomes VID_1A86.
TEST(UsbSysfs, SerialPortsOfUsbDevicesCarryTheirIdentifiersAndNames) {
  const SysfsTree tree;
  const auto ports = ListUsbSerialPorts(tree.Root());
  struct Expected {
    const char* path;
    const char* vid;
    const char* pid;
    const char* location;
    const char* hardwareId;
    const char* friendly;
  };
  const Expected expected[] = {
      {"/dev/ttyACM0", "0483", "5740", "2-1.3", "USB\\VID_0483&PID_5740&REV_0200",
       "STMicroelectronics Virtual COM Port (/dev/ttyACM0)"},
      {"/dev/ttyUSB0", "067b", "2303", "1-2", "USB\\VID_067B&PID_2303&REV_0300",
       "Prolific Technology Inc. USB-Serial Controller (/dev/ttyUSB0)"},
      {"/dev/ttyUSB1", "1a86", "7523", "1-4", "USB\\VID_1A86&PID_7523&REV_0264", "USB Serial (/dev/ttyUSB1)"},
  };
  // This has to stop the test on a mismatch, since the loop below indexes the expected rows by the
  // size of the result.
  ASSERT_EQ(ports.size(), std::size(expected));
  for (std::size_t i = 0; i < ports.size(); ++i) {
    SCOPED_TRACE(expected[i].path);
    EXPECT_EQ(ports[i].path, expected[i].path);
    EXPECT_EQ(ports[i].vendorId, expected[i].vid);
    EXPECT_EQ(ports[i].productId, expected[i].pid);
    EXPECT_EQ(ports[i].location, expected[i].location);
    EXPECT_EQ(ports[i].setupClass, expected[i].location) << "one physical device, one identity";
    EXPECT_EQ(ports[i].hardwareId, expected[i].hardwareId);
    EXPECT_EQ(ports[i].friendlyName, expected[i].friendly);
  }
}

TEST(UsbSysfs, DeviceStringsAndMissingFolders) {
  const SysfsTree tree;
  EXPECT_EQ(UsbDeviceStrings(tree.Root(), "1-2"), "Prolific Technology Inc. USB-Serial Controller");
  EXPECT_EQ(UsbDeviceStrings(tree.Root(), "9-9"), "");
  EXPECT_TRUE(ListUsbSerialPorts(tree.Root() + "/absent").empty());
}

// The location is the third field between "#" marks: after the usb prefix and the identifiers
// comes 1-2.3, then the class. A path that ends after the identifiers has no such field and gives
// an empty text.
TEST(UsbLibusb, InterfacePathsNameThePlaceOnTheBus) {
  EXPECT_EQ(LocationOfInterfacePath("\\\\?\\usb#vid_04b8&pid_0e03#1-2.3#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}"),
            "1-2.3");
  EXPECT_EQ(LocationOfInterfacePath("\\\\?\\usb#vid_04b8"), "");
}

TEST(UsbLibusb, WithNoUsbPrinterPresentThePortFindsNoDevice) {
  TZOViUSBWinDeviceAPI usb;
  // The search runs on the real bus, so the result depends on the machine; a known device plugged
  // in would make Connect succeed or fail differently.
  if (usb.FindUSBPrinters() > 0) GTEST_SKIP() << "this machine has USB devices the table knows";
  EXPECT_EQ(testsupport::ThrownMessage<DeviceError>([&] { usb.Connect("USB"); }, "aberto"),
            "Nenhum dispositivo USB encontrado");
}

TEST(UsbLibusb, AnInterfacePathOfADeviceNotPresentFailsToOpen) {
  TZOViUSBWinDeviceAPI usb;
  const std::string porta = "USB:\\\\?\\usb#vid_04b8&pid_0e03#99-9#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";
  const std::string message = testsupport::ThrownMessage<DeviceError>([&] { usb.Connect(porta); }, "aberto");
  // The reason in the middle comes from the platform and may vary, so the fixed start and end are
  // compared separately.
  EXPECT_TRUE(message.starts_with("Erro ")) << message;
  EXPECT_TRUE(message.ends_with(" ao abrir o Porta USB " + porta)) << message;
}

TEST(UsbSerialPort, BytesMoveBothWaysAndAQuietLineReadsEmpty) {
  testsupport::PtyPair pty;
  auto port = OpenUsbSerialPort(pty.SlavePath());
  // Eight bytes: ESC, "@", five letters and the line feed. With output processing left on, the
  // terminal would send the line feed as "\r\n" and nine would arrive.
  EXPECT_EQ(port->Write("\x1b@texto\n", 500), 8u);
  EXPECT_EQ(pty.ReadAvailable(500), "\x1b@texto\n") << "raw: no line-feed translation";
  pty.Write("OK\r");
  EXPECT_EQ(port->Read(1024, 500), "OK\r");
  // Silence for the whole time-out is an empty result, not an error; a port that cannot be opened
  // raises instead.
  EXPECT_EQ(port->Read(1024, 30), "");
  port->Purge();
  port->Close();
  EXPECT_EQ(testsupport::ThrownMessage<UsbIoError>([&] { OpenUsbSerialPort("/dev/ttyUSB-absent"); }, "aberto"),
            "No such file or directory");
}

}  // namespace
