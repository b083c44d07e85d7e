/*
 * Checks how a port string is turned into a device type, a normalized name, a TCP host and port, a
 * Linux device path or the index of a printer. Tables of cases drive the checks, with the port
 * string as the trace of a failing row. Printer lists are handed in as plain data, so no spooler
 * has to run. The port overrides are state shared between tests, which the PortMap fixture clears
 * after each of its own. Errors are compared by their whole message.
 */
#include "devices/ports/port_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/ports/device_error.h"
#include "devices/ports/port_map.h"
#include "devices/ports/printer_resolution.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"

namespace {

using namespace devices;

// The order of the rules decides the overlapping cases. RAW:x.txt stays a printer because the
// prefix comes before the extension, while LPT1.TXT is a file because the extension comes before
// the LPT name. A share such as \\srv\caixa is a printer only if the spooler lists it; the
// unlisted \\srv\outra is taken as a file path.
TEST(DeduzirTipoPorta, FirstMatchingRuleWins) {
  const PrinterNames printers = [] { return std::vector<std::string>{"Recibo", "\\\\srv\\caixa"}; };
  struct Case {
    const char* porta;
    TZOViDeviceType expected;
  };
  const Case cases[] = {
      {"*", dtRawPrinter},
      {"RAW:*", dtRawPrinter},
      {"raw:Recibo", dtRawPrinter},
      {"NULL", dtNenhum},
      {"null:qualquer", dtNenhum},
      {"TCP:192.168.0.5", dtTCP},
      {"tcp:h.TXT", dtTCP},
      {"RAW:x.txt", dtRawPrinter},
      {"BTH:Impressora", dtBlueTooth},
      {"x.TXT", dtFile},
      {"saida.txt", dtFile},
      {"LPT1.TXT", dtFile},
      {"COM3.txt", dtFile},
      {"FILE:/tmp/out.prn", dtFile},
      {"LPT1", dtParallel},
      {"lpt2", dtParallel},
      {"COM3", dtSerial},
      {"com3", dtSerial},
      {"\\\\.\\COM12", dtSerial},
      {"/dev/ttyUSB0", dtSerial},
      {"/dev/ttyS0", dtSerial},
      {"/dev/lp0", dtParallel},
      {"/dev/usb/lp1", dtParallel},
      {"DLL", dtHook},
      {"dll:Epson", dtHook},
      {"USB", dtUSB},
      {"USB:TM-T20", dtUSB},
      {"\\\\?\\USB#VID_04B8", dtUSB},
      {"Recibo", dtRawPrinter},
      {"recibo", dtRawPrinter},
      {"\\\\srv\\caixa", dtRawPrinter},
      {"\\\\srv\\outra", dtFile},
      {"C:\\saida\\cupom.prn", dtFile},
      {"/tmp/pdv/a", dtFile},
      {"/dev/pts/3", dtFile},
      {"impressora", dtNenhum},
      {"", dtNenhum},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.porta);
    // Comparing the names instead of the enum values makes a failure readable.
    EXPECT_EQ(DeviceTypeName(DeduzirTipoPorta(c.porta, printers)), DeviceTypeName(c.expected));
  }
}

// The flag records whether the list was requested: COM1 is settled by its name, but Balcao fits no
// earlier rule and has to be looked up.
TEST(DeduzirTipoPorta, AsksTheSpoolerOnlyWhenNoEarlierRuleMatches) {
  bool asked = false;
  const PrinterNames printers = [&] {
    asked = true;
    return std::vector<std::string>{};
  };
  EXPECT_EQ(DeduzirTipoPorta("COM1", printers), dtSerial);
  EXPECT_FALSE(asked);
  EXPECT_EQ(DeduzirTipoPorta("Balcao", printers), dtNenhum);
  EXPECT_TRUE(asked);
}

// Paths and host names keep their case, because Linux paths are case-sensitive; COM and LPT names
// have one spelling in upper case.
TEST(NormalizarPorta, TrimsAndUpperCasesOnlyComAndLptNames) {
  EXPECT_EQ(NormalizarPorta("  com3 "), "COM3");
  EXPECT_EQ(NormalizarPorta("lpt1.txt"), "LPT1.TXT");
  EXPECT_EQ(NormalizarPorta(" /tmp/Saida.prn "), "/tmp/Saida.prn");
  EXPECT_EQ(NormalizarPorta("tcp:Impressora:9100"), "tcp:Impressora:9100");
}

// An empty port after the colon counts as a missing one and gives 9100. A longer port is cut to
// five characters, so 123456 becomes 12345.
TEST(TcpPortString, HostAndPortWithTheDefaultAndTheFiveCharacterCut) {
  struct Case {
    const char* porta;
    const char* host;
    const char* port;
  };
  const Case cases[] = {
      {"TCP:127.0.0.1", "127.0.0.1", "9100"},
      {"TCP:127.0.0.1:", "127.0.0.1", "9100"},
      {"TCP:printer:9101", "printer", "9101"},
      {"TCP:h:123456", "h", "12345"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.porta);
    const TcpAddress address = SplitTcpPorta(c.porta);
    EXPECT_EQ(address.host, c.host);
    EXPECT_EQ(address.port, c.port);
  }
}

// The five-character cut still lets 99999 through, so the range has to be checked on the number.
// Text that is not wholly a number, such as 91 0, is refused as well.
TEST(TcpPortString, APortOutsideOneTo65535IsAClearError) {
  EXPECT_EQ(TcpPortNumber({"h", "65535"}), 65535);
  EXPECT_EQ(TcpPortNumber({"h", "1"}), 1);
  for (const char* port : {"65536", "99999", "0", "abc", "91 0", "-1"}) {
    SCOPED_TRACE(port);
    EXPECT_EQ(testsupport::ThrownMessage<DeviceError>(
                  [&] {
                    TcpPortNumber({"h", port});
                  },
                  "none"),
              std::string("Porta TCP inválida: ") + port + " (use de 1 a 65535)");
  }
}

class PortMap : public ::testing::Test {
 protected:
  // The overrides outlive a test, so a COM3 left mapped here would change the paths seen by later
  // tests.
  void TearDown() override { SetPortMap({}); }
};

TEST_F(PortMap, ComAndLptNamesMapToLinuxDevicesUnlessOverridden) {
  SetPortMap({{"com3", "/dev/ttyUSB0"}});
  struct Case {
    const char* porta;
    const char* path;
  };
  const Case cases[] = {
      {"COM1", "/dev/ttyS0"}, {"COM12", "/dev/ttyS11"}, {"COM3", "/dev/ttyUSB0"}, {"\\\\.\\COM3", "/dev/ttyUSB0"},
      {"LPT1", "/dev/lp0"},   {"LPT1.TXT", "LPT1.TXT"}, {"COM0", "COM0"},         {"/dev/ttyACM0", "/dev/ttyACM0"},
      {"TCP:h", "TCP:h"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.porta);
    EXPECT_EQ(DevicePath(c.porta), c.path);
  }
}

TEST_F(PortMap, ReadsTheOverridesFromPortasIniOfTheShopFolder) {
  testsupport::TempDir shop;
  // The blanks around the equals sign of LPT1 are deliberate input: they must not end up in the
  // path.
  util::WriteFileAtomic(shop.File("PORTAS.INI"), "[Portas]\nCOM1=/dev/ttyUSB1\nLPT1 = /dev/usb/lp0\n");
  LoadPortMap(shop.Path());
  EXPECT_EQ(DevicePath("COM1"), "/dev/ttyUSB1");
  EXPECT_EQ(DevicePath("LPT1"), "/dev/usb/lp0");
  EXPECT_EQ(DevicePath("COM2"), "/dev/ttyS1");
  testsupport::TempDir empty;
  // Loading replaces the whole map, so the entries of the first folder do not survive into the
  // second.
  LoadPortMap(empty.Path());
  EXPECT_EQ(DevicePath("COM1"), "/dev/ttyS0") << "a shop without PORTAS.INI has no overrides";
}

// A printer share can be named by its last part alone: RAW:caixa finds \\srv\Caixa at index 1,
// ignoring case.
TEST(ResolvePrinterIndex, DefaultExactAndShareNames) {
  const SpoolerPrinters printers{{"Recibo", "\\\\srv\\Caixa", "Etiquetas"}, "Etiquetas"};
  struct Case {
    const char* porta;
    int index;
  };
  const Case cases[] = {{"*", 2},         {"RAW:*", 2},          {"RAW:recibo", 0},   {"Recibo", 0},
                        {"RAW:caixa", 1}, {"\\\\srv\\caixa", 1}, {"raw:ETIQUETAS", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.porta);
    EXPECT_EQ(ResolvePrinterIndex(printers, c.porta), c.index);
  }
  EXPECT_EQ(ResolvePrinterIndex({{"A", "B"}, ""}, "*"), 0) << "no default: the first printer";
  EXPECT_EQ(PrinterIndexOf(printers.names, "caixa"), -1) << "the exact index knows no share names";
}

TEST(ResolvePrinterIndex, MissingPrintersRaiseTheirMessages) {
  const auto message = [](const SpoolerPrinters& printers, const char* porta) {
    return testsupport::ThrownMessage<DeviceError>([&] { ResolvePrinterIndex(printers, porta); }, "none");
  };
  EXPECT_EQ(message({}, "*"), "Erro Nenhuma impressora Padrão foi detectada");
  EXPECT_EQ(message({{"Recibo"}, ""}, "RAW:x"), "Impressora não encontrada [x]");
  // The name \\srv has a server but no share after it, so srv must not match it.
  EXPECT_EQ(message({{"\\\\srv"}, ""}, "srv"), "Impressora não encontrada [srv]");
}

}  // namespace
