// The USB layer and the USB port on recorded devices: enumeration, opening by name or path,
// writes with time-out, buffered reads, identification of the device behind a port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/ports/device.h"
#include "devices/ports/device_error.h"
#include "devices/ports/port_map.h"
#include "devices/ports/usb_device_api.h"
#include "fake_usb.h"
#include "testsupport/fake_timing.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"
#include "util/strings.h"

namespace {

using namespace devices;
using testsupport::ThrownMessage;
using util::wait::Millis;

// DeviceName falls back to the friendly name when the table does not know the device, which is how
// "USB Serial (/dev/ttyUSB1)" gets into the expected lists.
std::vector<std::string> Names(TZOViUSBWinDeviceList& list) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < list.Count(); ++i) names.push_back(list[i].DeviceName());
  return names;
}

// The receipt-printer filter removes the Zebra, a label printer, and nothing else. The two serial
// adapters stay although neither is identified as a receipt printer, since a printer may sit
// behind such a port.
TEST(UsbEnumeration, PrintersPortsThenKnownDevicesOfTheKindAskedNotListedYet) {
  struct Case {
    const char* name;
    TZOViUSBHardwareType filter;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"every kind",
       htUnknown,
       {"Epson, TM-T20", "Prolific, USB-to-Serial Comm Port", "USB Serial (/dev/ttyUSB1)", "Zebra, GC420t",
        "Tec Toy,Q4"}},
      {"receipt printers",
       htPOSPrinter,
       {"Epson, TM-T20", "Prolific, USB-to-Serial Comm Port", "USB Serial (/dev/ttyUSB1)", "Tec Toy,Q4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TZOViUSBWinDeviceAPI usb(testsupport::FakeUsbWithRecordedDevices());
    usb.SetHardwareType(c.filter);
    // A leftover record from before the search. If the search appended to the list, the count
    // would be one too high and "ffff, 0001" would lead the names.
    usb.DeviceList().New("ffff", "0001");
    EXPECT_EQ(usb.FindUSBPrinters(), static_cast<int>(c.names.size()));
    EXPECT_EQ(Names(usb.DeviceList()), c.names) << "the list is emptied first";
  }
}

// Two interfaces are recorded under one class, the first without a product identifier, so the
// count of 1 shows that incomplete entries are skipped without ending the listing.
TEST(UsbEnumeration, RecordsKeepTheClassPathPlaceAndNamesOfTheInterface) {
  auto fake = testsupport::FakeUsbWithRecordedDevices();
  UsbInterfaceInfo withoutIds = testsupport::EpsonTmT20();
  withoutIds.productId.clear();
  fake->State().classes[std::string(kTMClass)] = {withoutIds, testsupport::EpsonTmT20()};
  TZOViUSBWinDeviceAPI usb(fake);
  TZOViUSBWinDeviceList list;
  // The last argument is appended to the interface path, which is why DeviceInterface ends in
  // "\TM" below.
  EXPECT_EQ(usb.FindUSBDevicesByGUID(kTMClass, list, "\\TM"), 1) << "an interface without identifiers is left out";
  // -1 sets a failed listing apart from 0, a class with no devices. The record found by the call
  // before must survive it, as the count on the next line checks.
  EXPECT_EQ(usb.FindUSBDevicesByGUID(kPrintersClass, list), -1) << "a class that cannot be listed";
  ASSERT_EQ(list.Count(), 1u);
  const TZOViUSBWinDevice& device = list[0];
  EXPECT_EQ(device.VendorID(), "04b8");
  EXPECT_EQ(device.ProductID(), "0e03");
  EXPECT_EQ(device.ClassGUID(), kTMClass);
  EXPECT_EQ(device.DeviceInterface, "\\\\?\\usb#vid_04b8&pid_0e03#1-2#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}\\TM");
  EXPECT_EQ(device.USBPort, "1-2");
  EXPECT_EQ(device.GUID(), "1-2");
  EXPECT_EQ(device.FrendlyName, "EPSON TM-T20");
}

// A bare "USB" takes the first device of the list. Text after the colon is matched as the start of
// a device name in any case, so " usb:epson, tm " finds index 0 once trimmed. A text that is
// itself an interface path is opened as it stands, without a list entry, and leaves the index at
// -1.
TEST(UsbConnect, PortStringsChooseTheDeviceOrPathToOpen) {
  struct Case {
    const char* porta;
    const char* opened;
    int index;
  };
  // The ttyUSB7 row opens /dev/ttyUSB1: both names turn into "USB SERIAL (VCOM)" before they are
  // compared, so a port whose number changed since it was configured is still found.
  const Case cases[] = {
      {"USB", "\\\\?\\usb#vid_04b8&pid_0e03#1-2#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}", 0},
      {" usb:epson, tm ", "\\\\?\\usb#vid_04b8&pid_0e03#1-2#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}", 0},
      {"USB:Tec Toy", "\\\\?\\usb#vid_0483&pid_5742#2-2#{a5dcbf10-6530-11d2-901f-00c04fb951ed}", 4},
      {"USB:USB Serial (/dev/ttyUSB7)", "/dev/ttyUSB1", 2},
      {"USB:\\\\?\\usb#vid_1234&pid_0001#9-9#{x}", "\\\\?\\usb#vid_1234&pid_0001#9-9#{x}", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.porta);
    auto fake = testsupport::FakeUsbWithRecordedDevices();
    TZOViUSBWinDeviceAPI usb(fake);
    usb.Connect(c.porta);
    EXPECT_TRUE(usb.Active());
    EXPECT_EQ(fake->State().opened, std::vector<std::string>{c.opened});
    EXPECT_EQ(usb.DeviceIndex(), c.index);
    // The port string is kept as written apart from the outer blanks: "usb:epson, tm" is not
    // replaced by the name of the device it matched.
    EXPECT_EQ(usb.InterfaceName(), util::Trim(c.porta));
    usb.Close();
    EXPECT_FALSE(usb.Active());
    EXPECT_EQ(usb.InterfaceName(), "");
  }
}

// The first two rows fail while a device is being chosen and the third while it is opened, where
// the platform's reason is put inside the message. The last "USB" of that message is the port
// string.
TEST(UsbConnect, FailuresNameThePortString) {
  struct Case {
    const char* name;
    bool devices;
    const char* openError;
    const char* porta;
    const char* message;
  };
  const Case cases[] = {
      {"no device at all", false, "", "USB", "Nenhum dispositivo USB encontrado"},
      {"no device of that name", true, "", "USB:Bematech", "Erro, dispositivo [USB:Bematech] não encontrado"},
      {"the device refuses", true, "Access denied (insufficient permissions)", "USB",
       "Erro Access denied (insufficient permissions) ao abrir o Porta USB USB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto fake = c.devices ? testsupport::FakeUsbWithRecordedDevices() : std::make_shared<testsupport::FakeUsb>();
    fake->State().openError = c.openError;
    TZOViUSBWinDeviceAPI usb(fake);
    EXPECT_EQ(ThrownMessage<DeviceError>([&] { usb.Connect(c.porta); }, "aberto"), c.message);
    EXPECT_FALSE(usb.Active());
  }
}

TEST(UsbConnect, TheDeviceIndexMustExistAndClosesTheDevice) {
  TZOViUSBWinDeviceAPI usb(testsupport::FakeUsbWithRecordedDevices());
  usb.Connect("USB");
  // Five devices are recorded, so 4 is the last valid index and 5 the first refused. The refusal
  // comes before anything changes: the open device stays open.
  EXPECT_EQ(ThrownMessage<DeviceError>([&] { usb.SetDeviceIndex(5); }, "aceito"), "Dispositivo USB num: 5 não existe");
  EXPECT_TRUE(usb.Active());
  // Choosing another device closes the current one; otherwise DeviceIndex would name one device
  // while transfers still went to another.
  usb.SetDeviceIndex(4);
  EXPECT_FALSE(usb.Active());
  EXPECT_EQ(usb.DeviceIndex(), 4);
}

// Tests of reading and writing on the Epson, which SetUp opens as the first recorded device. Time
// is simulated: a time-out advances the clock without a real wait, and Elapsed adds up over the
// calls of one test.
class UsbTransfer : public ::testing::Test {
 protected:
  void SetUp() override { usb_.Connect("USB"); }
  testsupport::FakeUsbState& Device() { return fake_->State(); }

  testsupport::ScopedFakeTiming timing_;
  std::shared_ptr<testsupport::FakeUsb> fake_ = testsupport::FakeUsbWithRecordedDevices();
  // Built from fake_, so it must stay declared after it; members are initialised in order of
  // declaration, and an earlier place would pass on a pointer not yet set.
  TZOViUSBWinDeviceAPI usb_{fake_};
};

// The first read takes the whole packet and leaves "DEF" in the internal buffer, from which the
// second is answered without touching the device.
TEST_F(UsbTransfer, CountedReadsTakeWhatTheyAskAndKeepTheRest) {
  Device().packets = {"ABCDEF"};
  EXPECT_EQ(usb_.ReceiveNumBytes(3, 500), "ABC");
  EXPECT_EQ(usb_.ReceiveNumBytes(3, 500), "DEF");
  EXPECT_EQ(timing_->Elapsed(), Millis(0)) << "one packet answered both";
  Device().packets = {"GH", "IJ"};
  EXPECT_EQ(usb_.ReceiveNumBytes(3, 500), "GHI") << "packets are gathered";
  // "J" is left over from the second packet. The read wants two more bytes, waits out its 500 ms
  // and returns what it has, so a caller must check the length.
  EXPECT_EQ(usb_.ReceiveNumBytes(3, 500), "J") << "fewer when time runs out";
  EXPECT_EQ(timing_->Elapsed(), Millis(500));
  EXPECT_EQ(usb_.ReceiveNumBytes(0, 500), "");
}

// A terminated read is all or nothing: without the terminator the caller gets an empty text, and
// the partial bytes wait in the buffer for a later call.
TEST_F(UsbTransfer, ATerminatedReadWithoutItsTerminatorReturnsNothingAndKeepsTheBytes) {
  Device().packets = {"12,5"};
  EXPECT_EQ(usb_.ReceiveTerminated("\r", 300), "");
  EXPECT_EQ(timing_->Elapsed(), Millis(300)) << "it waited its time-out";
  EXPECT_EQ(usb_.InternalBuffer(), "12,5");
  usb_.Purge();
  EXPECT_EQ(usb_.InternalBuffer(), "12,5") << "a purge leaves the buffer alone";
  usb_.Close();
  Device().packets = {"0\rkg\r"};
  usb_.Connect("USB");
  // The kept "12,5" is joined with the new packet "0\rkg\r". The terminator is dropped from the
  // result and removed from the buffer, leaving "kg\r" for the next read and nothing after that.
  EXPECT_EQ(usb_.ReceiveTerminated("\r", 300), "12,50") << "the buffer survives closing";
  EXPECT_EQ(usb_.ReceiveTerminated("\r", 300), "kg");
  EXPECT_EQ(usb_.InternalBuffer(), "");
}

// Both packets are waiting from the start, yet they come back one per call and are not joined,
// unlike in a counted read.
TEST_F(UsbTransfer, APacketReadReturnsOnePacketOrNothingAfterTheTimeOut) {
  Device().packets = {"OK", "later"};
  EXPECT_EQ(usb_.ReceivePacket(200), "OK");
  EXPECT_EQ(usb_.ReceivePacket(200), "later");
  EXPECT_EQ(usb_.ReceivePacket(200), "");
  EXPECT_EQ(timing_->Elapsed(), Millis(200));
  usb_.SetTimeOut(700);
  EXPECT_EQ(usb_.ReceivePacket(0), "") << "0 means the layer's time-out";
  // The 200 ms of the third read plus the 700 ms just set.
  EXPECT_EQ(timing_->Elapsed(), Millis(900));
}

// A read error is not raised: the caller sees a short or empty result, the same as after a
// time-out but without the wait. The clock at 0 shows that neither read went on trying for its
// 1000 ms.
TEST_F(UsbTransfer, AFailingDeviceEndsTheReadWithWhatCameAtOnce) {
  Device().packets = {"AB"};
  Device().readError = "No such device (it may have been disconnected)";
  EXPECT_EQ(usb_.ReceiveNumBytes(4, 1000), "AB");
  EXPECT_EQ(usb_.ReceiveTerminated("\r", 1000), "");
  EXPECT_EQ(timing_->Elapsed(), Millis(0));
}

TEST_F(UsbTransfer, WritesReportTheirCountOrTheirFailure) {
  EXPECT_EQ(usb_.SendData("hello"), 5);
  EXPECT_EQ(Device().written, "hello");
  // A write that times out does raise, unlike a read. The message gives the number of bytes asked
  // for, 5 for "again", and the clock shows that the time-out passed to the call was used.
  Device().writeTimesOut = true;
  EXPECT_EQ(ThrownMessage<DeviceError>([&] { usb_.SendData("again", 250); }, "enviado"),
            "Erro TimeOut, ao enviar 5 bytes para USB");
  EXPECT_EQ(timing_->Elapsed(), Millis(250));
  usb_.Close();
  EXPECT_EQ(ThrownMessage<DeviceError>([&] { usb_.SendData("x"); }, "enviado"), "Dispositivo USB não está aberto");
  EXPECT_EQ(ThrownMessage<DeviceError>([&] { usb_.ReceivePacket(); }, "lido"), "Dispositivo USB não está aberto");
}

TEST(UsbLog, LinesGoToTheHandlerOrElseToTheLogFile) {
  testsupport::ScopedFakeTiming timing;
  const testsupport::TempDir dir;
  auto fake = testsupport::FakeUsbWithRecordedDevices();
  fake->State().packets = {"\x1b@"};
  TZOViUSBWinDeviceAPI usb(fake);
  usb.SetLogFile(dir.File("usb.log"));
  std::vector<std::string> handled;
  // The handler sees each line first and decides through its second argument whether the file gets
  // it too. Here "Purge" alone is claimed; the two lines after it are not.
  usb.SetOnLog([&](const std::string& line, bool& tratado) {
    handled.push_back(line);
    tratado = line == "Purge";
  });
  usb.Connect("USB");
  usb.ReceivePacket(100);
  usb.Purge();
  // The handler is set before Connect and the first line comes from the read, so connecting writes
  // nothing to the log. Control bytes are logged by name, as ESC is here.
  EXPECT_EQ(handled, (std::vector<std::string>{"ReceivePacket: TimeOut: 100", "  Buffer Lido: [ESC]@", "Purge", "  RX",
                                               "  TX"}));
  const std::string log = util::ReadTextFile(dir.File("usb.log"));
  EXPECT_NE(log.find(" - ReceivePacket: TimeOut: 100\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Purge"), std::string::npos) << "a handled line stays out of the file";
}

// The USB port of the device component, on the recorded devices.
class UsbPort : public ::testing::Test {
 protected:
  // Puts the recorded devices in place of the real bus before any test can search or open.
  UsbPort() { device_.WinUSB().SetPlatform(fake_); }
  testsupport::FakeUsbState& Usb() { return fake_->State(); }

  testsupport::ScopedFakeTiming timing_;
  std::shared_ptr<testsupport::FakeUsb> fake_ = testsupport::FakeUsbWithRecordedDevices();
  TZOViDevice device_;
};

// Ten bytes in chunks of four go out as 4, 4 and 2. For reading, a count leads to a counted read,
// a terminator to a terminated one, and neither to a packet read.
TEST_F(UsbPort, SendsInChunksAndReadsTheWaysLeStringAsks) {
  device_.SetPorta("USB:Epson");
  device_.SetSendBytesCount(4);
  device_.Ativar();
  device_.EnviaString("0123456789");
  EXPECT_EQ(Usb().written, "0123456789");
  EXPECT_EQ(Usb().writes, (std::vector<std::size_t>{4, 4, 2}));
  Usb().packets = {"AB", "C\rDE"};
  // Takes "A" of the packet "AB" and leaves "B" in the buffer. The next call joins it with
  // "C\rDE", returns "BC" up to the terminator and leaves "DE".
  EXPECT_EQ(device_.LeString(100, 1), "A");
  EXPECT_EQ(device_.LeString(100, 0, "\r"), "BC");
  EXPECT_EQ(device_.LeString(100), "") << "a packet read does not look into the buffer";
  // The two bytes come from the buffer; the packet read in between neither returned nor lost them.
  EXPECT_EQ(device_.LeString(100, 2), "DE");
  device_.Limpar();
  EXPECT_EQ(Usb().purges, 1);
  device_.Desativar();
  EXPECT_FALSE(device_.WinUSB().Active());
}

TEST_F(UsbPort, TheTimeOutOfTheDeviceBecomesTheLayersAtActivation) {
  device_.SetPorta("USB");
  device_.SetTimeOutMilissegundos(1234);
  device_.Ativar();
  EXPECT_EQ(device_.WinUSB().TimeOut(), 1234);
  // Once the device is active a new time-out reaches the USB layer directly, without another
  // activation.
  device_.SetTimeOutMilissegundos(800);
  EXPECT_EQ(device_.WinUSB().TimeOut(), 800);
}

// Each name carries the "USB:" prefix, so an entry can be passed to SetPorta unchanged.
TEST_F(UsbPort, PortSearchListsEveryDeviceFound) {
  std::vector<std::string> ports;
  device_.AcharPortasUSB(ports);
  EXPECT_EQ(ports, (std::vector<std::string>{"USB:Epson, TM-T20", "USB:Prolific, USB-to-Serial Comm Port",
                                             "USB:USB Serial (/dev/ttyUSB1)", "USB:Zebra, GC420t", "USB:Tec Toy,Q4"}));
}

TEST_F(UsbPort, TheDeviceBehindThePortGivesKindAndProtocol) {
  SetPortMap({{"COM3", "/dev/ttyUSB0"}});
  struct Case {
    const char* porta;
    TZOViUSBHardwareType kind;
    int protocol;
    const char* portaAfter;
    TZOViDeviceType typeAfter;
  };
  // With a USB serial adapter behind the port, a name such as "USB:USB Serial (/dev/ttyUSB5)" is
  // replaced by the path of the device found, /dev/ttyUSB1, and the type becomes serial. In the
  // last two rows no USB device is found: the kind stays as the caller passed it and the protocol
  // becomes 0.
  const Case cases[] = {
      {"USB", htPOSPrinter, 1, "USB", dtUSB},
      {"usb:tec toy", htPOSPrinter, 10, "usb:tec toy", dtUSB},
      {"USB:Zebra", htLabelPrinter, 0, "USB:Zebra", dtUSB},
      {"\\\\?\\USB#VID_0A5F", htLabelPrinter, 0, "\\\\?\\USB#VID_0A5F", dtUSB},
      {"USB:USB Serial (/dev/ttyUSB5)", htUnknown, 0, "/dev/ttyUSB1", dtSerial},
      {"/dev/ttyUSB0", htUnknown, 0, "/dev/ttyUSB0", dtSerial},
      {"COM3", htUnknown, 0, "COM3", dtSerial},
      {"USB:Bematech", htFiscal, 0, "USB:Bematech", dtUSB},
      {"TCP:10.0.0.1", htFiscal, 0, "TCP:10.0.0.1", dtTCP},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.porta);
    device_.SetPorta(c.porta);
    // Start values that no device found here would give, so a result that was not written shows
    // up. The rows that expect htFiscal check that the kind was left alone.
    TZOViUSBHardwareType kind = htFiscal;
    int protocol = 99;
    device_.DetectarTipoEProtocoloDispositivoUSB(kind, protocol);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(protocol, c.protocol);
    EXPECT_EQ(device_.Porta(), c.portaAfter);
    EXPECT_EQ(device_.DeviceType(), c.typeAfter);
  }
  // The map is set through a free function and would outlive this test, so the COM3 entry is taken
  // out again.
  SetPortMap({});
}

// Both levels write to one file: the packet line comes from the USB layer and the LeString line
// from the device. The latter shows the arguments after defaults, a count of 0 and an empty
// terminator.
TEST_F(UsbPort, TheUsbLayerWritesIntoTheDeviceTrace) {
  const testsupport::TempDir dir;
  device_.SetArqLOG(dir.File("trace.log"));
  device_.SetPorta("USB");
  device_.Ativar();
  device_.LeString(100);
  const std::string trace = util::ReadTextFile(dir.File("trace.log"));
  EXPECT_NE(trace.find(" - ReceivePacket: TimeOut: 100\r\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find(" LeString(100, 0, )\r\n"), std::string::npos) << trace;
}

}  // namespace
