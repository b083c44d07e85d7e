// The USB identification table and the names it gives the devices found.
#include <gtest/gtest.h>

#include <string>

#include "devices/ports/device_error.h"
#include "devices/ports/usb_device.h"
#include "devices/ports/usb_id_database.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"

namespace {

using namespace devices;
using testsupport::ThrownMessage;

// The start values differ from what a failed lookup yields. The unknown pair ffff:0001 is expected
// to give htUnknown and 0, which shows that the outputs are written even when nothing is found.
struct Found {
  bool known = false;
  std::string vendor;
  std::string model;
  int protocol = -1;
  TZOViUSBHardwareType kind = htFiscal;
};

Found Find(TZOViUSBIDDataBase& table, const std::string& vid, const std::string& pid) {
  Found found;
  found.known = table.FindDeviceByID(vid, pid, found.vendor, found.model, found.protocol, found.kind);
  return found;
}

// A table file of its own, in a fresh folder.
class OwnTable {
 public:
  // Path() can be used here because dir_ is built before the constructor's body runs.
  explicit OwnTable(const std::string& text) { util::WriteFileAtomic(Path(), text); }
  std::string Path() const { return dir_.File("ZOViUSBID.ini"); }

 private:
  testsupport::TempDir dir_;
};

// Identifiers match in either case. A known maker with an unknown model, 04b8:ffff, still counts
// as found and gives an empty model, htUnknown and protocol 0; the lookup fails when the maker is
// unknown too.
TEST(UsbIdTable, TheBuiltInRowsGiveMakerModelKindAndProtocol) {
  struct Case {
    const char* vid;
    const char* pid;
    bool known;
    const char* vendor;
    const char* model;
    TZOViUSBHardwareType kind;
    int protocol;
  };
  const Case cases[] = {
      {"04b8", "0e03", true, "Epson", "TM-T20", htPOSPrinter, 1},
      {"04B8", "0E03", true, "Epson", "TM-T20", htPOSPrinter, 1},
      {"0483", "5742", true, "STMicroelectronics", "Tec Toy,Q4", htPOSPrinter, 10},
      {"067b", "2303", true, "Prolific", "USB-to-Serial Comm Port", htUnknown, 0},
      {"0a5f", "00d3", true, "Zebra", "GC420t", htLabelPrinter, 0},
      {"1753", "0b00", true, "Gertec", "G250", htUnknown, 0},
      {"04b8", "ffff", true, "Epson", "", htUnknown, 0},
      {"ffff", "0001", false, "", "", htUnknown, 0},
  };
  // The file was never written, so the built-in rows are used. The temporary folder object ends
  // with this statement, which does no harm because just the path text is needed.
  TZOViUSBIDDataBase table(testsupport::TempDir().File("absent.ini"));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.vid) + ":" + c.pid);
    const Found found = Find(table, c.vid, c.pid);
    EXPECT_EQ(found.known, c.known);
    EXPECT_EQ(found.vendor, c.vendor);
    EXPECT_EQ(found.model, c.model);
    EXPECT_EQ(found.kind, c.kind);
    EXPECT_EQ(found.protocol, c.protocol);
  }
  // Loaded tells that rows are available, not that a file was read: it holds here with the
  // built-in table.
  EXPECT_TRUE(table.Loaded());
}

// Length alone is not enough: "0e 3" has four characters and is refused for its blank. The message
// quotes the text as it was given.
TEST(UsbIdTable, IdentifiersThatAreNotHexadecimalAreRefused) {
  struct Case {
    const char* vid;
    const char* pid;
    const char* message;
  };
  const Case cases[] = {
      {"04g8", "0e03", "VendorID inválido [04g8]"},
      {"", "0e03", "VendorID inválido []"},
      {"04b8", "0e 3", "ProductID inválido [0e 3]"},
  };
  TZOViUSBIDDataBase table;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(ThrownMessage<DeviceError>([&] { Find(table, c.vid, c.pid); }, "aceito"), c.message);
  }
}

// A vendor's models stand in a section named after its identifier, each as model;kind;protocol.
// Kind 1 is a receipt printer. A field that is missing or not a number falls back to htUnknown or
// 0, and a kind out of range, such as 9, becomes htUnknown without losing the protocol 2 beside
// it.
TEST(UsbIdTable, AFileInThePlaceOfTheBuiltInTableIsReadInstead) {
  const OwnTable own(
      "; own table\r\n[Vendors]\r\n1234=Acme\r\n[1234]\r\n0001=Printer X;1;8\r\n0002=Odd;abc;zz\r\n"
      "0003=Unknown kind;9;2\r\n0004=Bare\r\n");
  TZOViUSBIDDataBase table(own.Path());
  struct Case {
    const char* pid;
    const char* model;
    TZOViUSBHardwareType kind;
    int protocol;
  };
  const Case cases[] = {
      {"0001", "Printer X", htPOSPrinter, 8},
      {"0002", "Odd", htUnknown, 0},
      {"0003", "Unknown kind", htUnknown, 2},
      {"0004", "Bare", htUnknown, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pid);
    const Found found = Find(table, "1234", c.pid);
    EXPECT_EQ(found.vendor, "Acme");
    EXPECT_EQ(found.model, c.model);
    EXPECT_EQ(found.kind, c.kind);
    EXPECT_EQ(found.protocol, c.protocol);
  }
  EXPECT_FALSE(Find(table, "04b8", "0e03").known) << "the file replaces the built-in table";
}

// Naming a missing file raises here, while a missing file given to the constructor quietly leads
// to the built-in rows.
TEST(UsbIdTable, ANewFileNameMustExistAndIsLoadedAtOnce) {
  TZOViUSBIDDataBase table;
  const testsupport::TempDir dir;
  EXPECT_EQ(ThrownMessage<DeviceError>([&] { table.SetFileName(dir.File("nada.ini")); }, "aceito"),
            "Arquivo: " + dir.File("nada.ini") + " não encontrado");
  const OwnTable own("[Vendors]\r\n1234=Acme\r\n");
  table.SetFileName(own.Path());
  // Checked before any lookup, so the load must have happened inside SetFileName.
  EXPECT_TRUE(table.Loaded());
  // The file has no [1234] section; the maker is found from the vendor list alone.
  EXPECT_EQ(Find(table, "1234", "0001").vendor, "Acme");
  table.SetFileName("");
  EXPECT_EQ(Find(table, "04b8", "0e03").model, "TM-T20") << "no file: the built-in table";
}

// The friendly name is a last resort: "EPSON Scanner" loses to the bare maker "Epson", and it is
// used for 1a86:7523 because the table knows neither maker nor model. "Tec Toy,Q4" already holds
// its maker, so STMicroelectronics is not put in front. Without a friendly name the lower-cased
// pair "1a86, 7523" remains.
TEST(UsbDeviceNames, MakerAndModelNameTheDeviceElseItsFriendlyNameOrIdentifiers) {
  struct Case {
    const char* vid;
    const char* pid;
    const char* friendly;
    const char* zoviName;
    const char* deviceName;
  };
  const Case cases[] = {
      {"04B8", "0E03", "EPSON TM-T20", "Epson, TM-T20", "Epson, TM-T20"},
      {"0483", "5742", "", "Tec Toy,Q4", "Tec Toy,Q4"},
      {"04b8", "ffff", "EPSON Scanner", "Epson", "Epson"},
      {"1A86", "7523", "USB Serial (/dev/ttyUSB1)", "1a86, 7523", "USB Serial (/dev/ttyUSB1)"},
      {"1a86", "7523", "", "1a86, 7523", "1a86, 7523"},
  };
  TZOViUSBWinDeviceList list(testsupport::TempDir().File("absent.ini"));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.vid) + ":" + c.pid);
    // The list holds its records by pointer, so this reference stays valid while later rows are
    // added.
    TZOViUSBWinDevice& device = list.New(c.vid, c.pid);
    device.FrendlyName = c.friendly;
    EXPECT_EQ(device.DeviceZOViName(), c.zoviName);
    EXPECT_EQ(device.DeviceName(), c.deviceName);
  }
}

// The vendor is valid and the product is not, so the record is half filled when the error is
// raised; it must not reach the list.
TEST(UsbDeviceList, ABadIdentifierAddsNothing) {
  TZOViUSBWinDeviceList list;
  EXPECT_EQ(ThrownMessage<DeviceError>([&] { list.New("04b8", "xyz"); }, "aceito"), "ProductID inválido [xyz]");
  EXPECT_EQ(list.Count(), 0u);
}

// The wanted text must be the start of the device's name, not the other way round: "epson, tm"
// finds the first record, while "Epson, TM-T20 e mais" is longer than the name and finds none. An
// empty name takes the first device, though not from an empty list.
TEST(UsbDeviceList, DescriptionsMatchByPrefixInAnyCaseWhateverTheVirtualPortNumber) {
  TZOViUSBWinDeviceList list(testsupport::TempDir().File("absent.ini"));
  EXPECT_EQ(list.FindDeviceByDescription("Epson"), -1) << "empty list";
  list.New("04b8", "0e03");
  list.New("1a86", "7523").FrendlyName = "USB-SERIAL CH340 (COM3)";
  list.New("1a86", "7522").FrendlyName = "USB Serial (/dev/ttyUSB1)";
  struct Case {
    const char* name;
    int index;
  };
  // "(com7)" matches the record showing "(COM3)", and ttyACM4 matches ttyUSB1, because each
  // bracketed port is reduced to "(VCOM)" on both sides.
  const Case cases[] = {
      {"", 0},
      {"epson, tm", 0},
      {"Epson, TM-T20", 0},
      {"USB-SERIAL CH340 (COM3)", 1},
      {"usb-serial ch340 (com7)", 1},
      {"USB Serial (/dev/ttyUSB0)", 2},
      {"USB Serial (/dev/ttyACM4)", 2},
      {"Bematech", -1},
      {"Epson, TM-T20 e mais", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(list.FindDeviceByDescription(c.name), c.index);
  }
}

TEST(UsbDeviceList, GuidsMatchIgnoringCase) {
  TZOViUSBWinDeviceList list;
  EXPECT_EQ(list.FindDeviceByGUID("1-2"), -1) << "empty list";
  list.New("04b8", "0e03").SetGUID("{ABC}");
  list.New("04b8", "0e04").SetGUID("1-2");
  EXPECT_EQ(list.FindDeviceByGUID("{abc}"), 0);
  EXPECT_EQ(list.FindDeviceByGUID("1-2"), 1);
  // A blank GUID finds nothing, unlike an empty description, which means the first device.
  EXPECT_EQ(list.FindDeviceByGUID("  "), -1);
  EXPECT_EQ(list.FindDeviceByGUID("1-3"), -1);
}

TEST(UsbVirtualPorts, GroupsAreFoundAndReplaced) {
  struct Case {
    const char* text;
    const char* port;
    const char* replaced;
  };
  // A group needs digits followed directly by the closing bracket, so "(COM)" and "(COMx)" are
  // passed over and the search goes on to "(com3)". The name comes back in the case it was written
  // in.
  const Case cases[] = {
      {"CH340 (COM12)", "COM12", "CH340 (VCOM)"},
      {"Adapter (/dev/ttyACM0) x", "/dev/ttyACM0", "Adapter (VCOM) x"},
      {"(COM) (COMx) (com3)", "com3", "(COM) (COMx) (VCOM)"},
      {"No port here", "", "No port here"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto group = FindVirtualPortGroup(c.text);
    EXPECT_EQ(group ? group->name : "", c.port);
    EXPECT_EQ(ReplaceVirtualPorts(c.text), c.replaced);
  }
}

}  // namespace
