// The Bluetooth port on a scripted stack, and its connect failure on this machine's BlueZ.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devices/ports/bluetooth_stack.h"
#include "devices/ports/device.h"
#include "devices/ports/device_bluetooth.h"
#include "devices/ports/device_error.h"
#include "fake_bluetooth.h"
#include "testsupport/fake_timing.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"

namespace {

using namespace devices;
using testsupport::ThrownMessage;
using util::wait::Millis;

// Two printers (class of device 0x0680: imaging, printer) and a headset.
std::vector<BluetoothDeviceInfo> Paired() {
  // The order matters to the tests: both printers begin with "impressora", so that prefix must
  // pick the first one.
  return {{"Impressora MPT-II", "00:11:22:33:44:01", 0x0680},
          {"IMPRESSORA Leopardo", "00:11:22:33:44:02", 0x0680},
          {"Fone JBL", "00:11:22:33:44:03", 0x0404}};
}

// Ties one device to a scripted Bluetooth stack and a fake clock. The device and the test share
// the same fake, so a test changes Stack() to script what happens next and reads it to see what
// the device did. Pauses and time-outs advance the fake clock, which is why the tests can compare
// elapsed time exactly.
class BluetoothPort : public ::testing::Test {
 protected:
  BluetoothPort() {
    Stack().paired = Paired();
    device_.DeviceBlueTooth().SetBlueTooth(fake_);
  }
  testsupport::FakeBluetoothState& Stack() { return fake_->State(); }
  void Open(const std::string& porta) {
    // The port string has to be in place before Ativar, which is the call that connects.
    device_.SetPorta(porta);
    device_.Ativar();
  }

  testsupport::ScopedFakeTiming timing_;
  std::shared_ptr<testsupport::FakeBluetooth> fake_ = std::make_shared<testsupport::FakeBluetooth>();
  TZOViDevice device_;
};

// The rows also show that the scheme may be in lower case and that blanks around the name are
// dropped: " impressora leo " is long enough to pass over the first printer and reach the second.
TEST_F(BluetoothPort, TheBeginningOfAPairedNameInAnyCaseConnectsToTheFirstMatch) {
  struct Case {
    const char* porta;
    const char* device;
  };
  const Case cases[] = {
      {"BTH:impressora", "Impressora MPT-II"},
      {"bth: impressora leo ", "IMPRESSORA Leopardo"},
      {"BTH:FONE", "Fone JBL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.porta);
    Open(c.porta);
    ASSERT_TRUE(device_.DeviceBlueTooth().BlueToothDevice());
    EXPECT_EQ(device_.DeviceBlueTooth().BlueToothDevice()->name, c.device);
    // The fake's lists grow with each socket asked for, so the last entry belongs to this row.
    EXPECT_EQ(Stack().socketsFor.back(), c.device);
    EXPECT_EQ(Stack().services.back(), kSerialPortProfileUuid);
    EXPECT_NE(device_.DeviceBlueTooth().BlueToothSocket(), nullptr);
    // Closing must let go of the socket; it also leaves the shared device ready for the next row.
    device_.Desativar();
    EXPECT_EQ(device_.DeviceBlueTooth().BlueToothSocket(), nullptr);
  }
}

TEST_F(BluetoothPort, ConnectFailuresNameThePortOrTheDevice) {
  struct Case {
    const char* name;
    std::function<void(testsupport::FakeBluetoothState&)> script;
    const char* porta;
    const char* message;
  };
  // Until a paired device is found the message quotes the port string as given; after that it
  // quotes the full paired name, so "BTH:Impressora" becomes "Impressora MPT-II".
  const Case cases[] = {
      {"no paired device of that name", [](auto&) {}, "BTH:Leopardo",
       "Dispositivo [BTH:Leopardo] não encontrado ou não pareado"},
      {"no paired list", [](auto& s) { s.paired.reset(); }, "BTH:Impressora",
       "Dispositivo [BTH:Impressora] não encontrado ou não pareado"},
      {"no socket", [](auto& s) { s.noSocket = true; }, "BTH:Impressora",
       "Erro ao conectar com Dispositivo [Impressora MPT-II]"},
      {"the device does not answer", [](auto& s) { s.connectFails = true; }, "BTH:Impressora",
       "Erro ao conectar com Dispositivo [Impressora MPT-II]"},
      {"no permission", [](auto& s) { s.permission = false; }, "BTH:Impressora",
       "Sem Permissão para acesso a Dispositivos BlueTooth"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own fake and device, because a script leaves lasting changes such as a
    // missing paired list or a withdrawn permission.
    auto fake = std::make_shared<testsupport::FakeBluetooth>();
    fake->State().paired = Paired();
    c.script(fake->State());
    TZOViDevice device;
    device.DeviceBlueTooth().SetBlueTooth(fake);
    device.SetPorta(c.porta);
    EXPECT_EQ(ThrownMessage<DeviceError>([&] { device.Ativar(); }, "ativo"), c.message);
    EXPECT_FALSE(device.Ativo());
  }
}

TEST_F(BluetoothPort, ConnectingSwitchesTheAdapterOnAndGivesItTheTimeOut) {
  Stack().on = false;
  // The time-out is set before the port opens so that the new socket receives it.
  device_.SetTimeOutMilissegundos(1500);
  Open("BTH:Impressora");
  EXPECT_EQ(Stack().turnOns, 1);
  EXPECT_EQ(Stack().socketTimeOut, 1500);
  EXPECT_EQ(device_.DeviceBlueTooth().TimeOutMilissegundos(), 1500);
}

TEST_F(BluetoothPort, EverySendPausesForThePrinterToKeepUp) {
  Open("BTH:Impressora");
  struct Case {
    std::size_t bytes;
    Millis pause;
  };
  // The pauses fit 9600 bytes a second with a floor of 100 ms: 960 bytes take 100 ms, 4800 take
  // 500 and 28800 take 3000. One byte is raised to the floor, and the fraction of a millisecond
  // that 4801 adds is dropped.
  const Case cases[] = {
      {1, Millis(100)}, {960, Millis(100)}, {4800, Millis(500)}, {4801, Millis(500)}, {28800, Millis(3000)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    // The port stays open across the rows and the clock keeps adding up, so each pause is measured
    // as a difference.
    const Millis before = timing_->Elapsed();
    device_.EnviaString(std::string(c.bytes, 'x'));
    EXPECT_EQ(timing_->Elapsed() - before, c.pause);
  }
  EXPECT_EQ(Stack().sent.size(), 1u + 960 + 4800 + 4801 + 28800) << "each text in one block";
}

TEST_F(BluetoothPort, ABrokenLinkIsReconnectedFiveTimesAtMost) {
  Open("BTH:Impressora");
  // Five failures use up the five reconnections exactly, and the attempt after the last one
  // delivers the text.
  Stack().ioFailures = 5;
  device_.EnviaString("cupom");
  EXPECT_EQ(Stack().sent, "cupom");
  // One socket comes from Open and five from the reconnections.
  EXPECT_EQ(Stack().socketsFor.size(), 6u) << "five reconnections";
  EXPECT_EQ(timing_->Elapsed(), Millis(5 * 100 + 100)) << "100 ms before each reconnection, then the pause";

  // The sixth failure comes after the fifth reconnection and reaches the caller. The allowance
  // starts afresh with each send, so the total goes from 6 sockets to 11.
  Stack().ioFailures = 6;
  EXPECT_EQ(ThrownMessage<BluetoothIoError>([&] { device_.EnviaString("outro"); }, "enviado"),
            "Connection reset by peer");
  EXPECT_EQ(Stack().socketsFor.size(), 11u) << "five more reconnections, then the error";
  EXPECT_EQ(Stack().sent, "cupom");
}

TEST_F(BluetoothPort, OtherSendErrorsPassAtOnceAndAClosedPortDropsTheBytes) {
  // Sending before a port is set and sending after Desativar both drop the text without an error
  // or a pause.
  device_.EnviaString("sem porta");
  Open("BTH:Impressora");
  device_.Desativar();
  device_.EnviaString("fechada");
  EXPECT_EQ(Stack().sent, "");
  EXPECT_EQ(timing_->Elapsed(), Millis(0));
  device_.Ativar();
  Stack().otherSendError = true;
  EXPECT_EQ(ThrownMessage<DeviceError>([&] { device_.EnviaString("x"); }, "enviado"), "Invalid argument");
  // The two sockets are those of Open and of the later Ativar; a retry would have made a third.
  EXPECT_EQ(Stack().socketsFor.size(), 2u) << "no reconnection";
}

TEST_F(BluetoothPort, ReadsGatherPacketsAndKeepWhatIsLeftOver) {
  Open("BTH:Impressora");
  // The packets do not line up with the reads. Asking for one byte takes "A" and keeps "B";
  // reading to "\r" joins "B" and "C", drops the terminator and keeps "DE"; asking for five gets
  // those two once the 200 ms are over. The first two reads take no time on the clock.
  Stack().packets = {"AB", "C\rDE"};
  EXPECT_EQ(device_.LeString(200, 1), "A");
  EXPECT_EQ(device_.LeString(200, 0, "\r"), "BC");
  EXPECT_EQ(device_.LeString(200, 5), "DE") << "fewer when time runs out";
  EXPECT_EQ(timing_->Elapsed(), Millis(200));
  // A read that times out before its terminator returns nothing but keeps "12,5", and the next
  // packet completes it to "12,50".
  Stack().packets = {"12,5"};
  EXPECT_EQ(device_.LeString(300, 0, "\r"), "");
  Stack().packets = {"0\r"};
  EXPECT_EQ(device_.LeString(300, 0, "\r"), "12,50") << "the bytes without terminator were kept";
  // With neither a count nor a terminator, the read returns what has arrived.
  Stack().packets = {"pacote"};
  EXPECT_EQ(device_.LeString(300), "pacote");
}

TEST_F(BluetoothPort, ATimeOutOfZeroWaitsFiveSeconds) {
  Open("BTH:Impressora");
  EXPECT_EQ(device_.DeviceBlueTooth().LeString(0, 0, ""), "");
  EXPECT_EQ(timing_->Elapsed(), Millis(5000));
  // With the port closed, the plain, counted and terminated reads return at once, so the clock
  // stays at the 5000 ms of the first read.
  device_.Desativar();
  EXPECT_EQ(device_.DeviceBlueTooth().LeString(0, 0, ""), "") << "no socket: nothing, at once";
  EXPECT_EQ(device_.DeviceBlueTooth().LeString(0, 4, ""), "");
  EXPECT_EQ(device_.DeviceBlueTooth().LeString(0, 0, "\r"), "");
  EXPECT_EQ(timing_->Elapsed(), Millis(5000));
}

TEST_F(BluetoothPort, ListingNamesPairedPrintersOrEveryPairedDevice) {
  // 0x0680 and 0x1600 both contain the two bits of 0x0600 and are listed as printers. 0x0200 and
  // 0x0404 contain one of those bits each, so a test for either bit alone would wrongly let one of
  // them in.
  Stack().paired->push_back({"Leitor", "00:11:22:33:44:04", 0x0200});
  Stack().paired->push_back({"Etiquetas", "00:11:22:33:44:05", 0x1600});
  struct Case {
    bool todas;
    std::vector<std::string> ports;
  };
  const Case cases[] = {
      {false, {"BTH:Impressora MPT-II", "BTH:IMPRESSORA Leopardo", "BTH:Etiquetas"}},
      {true, {"BTH:Impressora MPT-II", "BTH:IMPRESSORA Leopardo", "BTH:Fone JBL", "BTH:Leitor", "BTH:Etiquetas"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.todas);
    std::vector<std::string> ports;
    device_.AcharPortasBlueTooth(ports, c.todas);
    EXPECT_EQ(ports, c.ports);
  }
}

TEST_F(BluetoothPort, AnAdapterThatCannotBeSwitchedOnListsNothing) {
  const testsupport::TempDir dir;
  // The listing raises no error when the adapter stays off, so the trace file is where the reason
  // can be checked.
  device_.SetArqLOG(dir.File("trace.log"));
  Stack().on = false;
  Stack().turnOnFails = true;
  std::vector<std::string> ports;
  device_.AcharPortasBlueTooth(ports, true);
  EXPECT_TRUE(ports.empty());
  const std::string trace = util::ReadTextFile(dir.File("trace.log"));
  EXPECT_NE(trace.find("Bluetooth indisponível: nenhum adaptador Bluetooth"), std::string::npos) << trace;
  EXPECT_NE(trace.find("BlueTooth Desconetado!"), std::string::npos) << trace;
}

TEST_F(BluetoothPort, PermissionIsAskedOfTheBluetoothPortWhateverTheCurrentPort) {
  // The current port is TCP, so the Bluetooth request cannot depend on it. The general
  // PedirPermissoes follows the current port and still succeeds after the Bluetooth permission is
  // withdrawn.
  device_.SetPorta("TCP:127.0.0.1:9100");
  EXPECT_TRUE(device_.PedirPermissoesBlueTooth());
  Stack().permission = false;
  EXPECT_FALSE(device_.PedirPermissoesBlueTooth());
  EXPECT_TRUE(device_.PedirPermissoes());
}

// BlueZ as it is on this machine, with the paired device given: the RFCOMM socket cannot
// reach it (no Bluetooth in a container; no such device elsewhere).
class PairedWithoutDevice : public BluetoothAdapter {
 public:
  bool IsOn() override { return true; }
  void TurnOn() override {}
  std::optional<std::vector<BluetoothDeviceInfo>> PairedDevices() override {
    return std::vector<BluetoothDeviceInfo>{{"Impressora Ausente", "00:1B:DC:0F:00:01", 0x0680}};
  }
};

// Only the adapter is replaced here, so the connection goes through the real BlueZ stack. The
// fixture's fake clock is not in place either, and the time-out of 2000 ms is real time.
TEST(BluetoothBluez, ConnectingToADeviceThatIsNotThereFails) {
  TZOViDevice device;
  device.DeviceBlueTooth().SetBlueTooth(BluezStack(std::make_unique<PairedWithoutDevice>()));
  device.SetTimeOutMilissegundos(2000);
  device.SetPorta("BTH:Impressora");
  EXPECT_EQ(ThrownMessage<DeviceError>([&] { device.Ativar(); }, "ativo"),
            "Erro ao conectar com Dispositivo [Impressora Ausente]");
  EXPECT_FALSE(device.Ativo());
}

}  // namespace
