// The printer component on a USB port: activation identifies the device behind the port,
// refuses a label printer and takes the dialect of the receipt printer's protocol.
#include <gtest/gtest.h>

#include <string>

#include "devices/ports/tests/fake_usb.h"
#include "devices/ports/usb_device_api.h"
#include "devices/printer/pos_printer.h"
#include "testsupport/fake_timing.h"
#include "testsupport/thrown_message.h"

namespace {

using namespace devices;
using testsupport::ThrownMessage;

TEST(UsbPrinter, ActivationRefusesALabelPrinterAndTakesTheProtocolOfAReceiptPrinter) {
  struct Case {
    const char* porta;
    const char* message;
    TZOViPosPrinterModelo modelo;
  };
  const Case cases[] = {
      {"USB:Zebra", "Porta: USB:Zebra não está conectada a uma Impressora", ppTexto},
      {"USB:Epson", "", ppEscPosEpson},
      {"USB:Tec Toy", "", ppEscGPrinter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.porta);
    testsupport::ScopedFakeTiming timing;
    TZOViPosPrinter printer;
    auto fake = testsupport::FakeUsbWithRecordedDevices();
    fake->State().classes[std::string(kUsbPrintingClass)].push_back(testsupport::ZebraLabelPrinter());
    printer.Device().WinUSB().SetPlatform(fake);
    printer.SetPorta(c.porta);
    EXPECT_EQ(ThrownMessage<EPosPrinterException>([&] { printer.Ativar(); }, ""), c.message);
    EXPECT_EQ(printer.Ativo(), c.message[0] == 0);
    EXPECT_EQ(printer.Modelo(), c.modelo);
  }
}

}  // namespace
