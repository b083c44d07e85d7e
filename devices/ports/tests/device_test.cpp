// The device component on ports that need no peer: the null port, the hook port as a
// recorder, port strings, settings, the serial parameter string and the trace file.
#include "devices/ports/device.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devices/ports/device_bluetooth.h"
#include "devices/ports/device_class.h"
#include "devices/ports/device_error.h"
#include "devices/ports/usb_device_api.h"
#include "fake_bluetooth.h"
#include "fake_usb.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/datetime.h"
#include "util/files.h"

namespace {

using namespace devices;
using testsupport::ThrownMessage;

// Turns a refusal into a string, so one EXPECT_EQ checks both that a DeviceError was thrown and
// what it says. An action that throws nothing compares as "no error".
std::string ErrorOf(const std::function<void()>& action) { return ThrownMessage<DeviceError>(action, "no error"); }

// One device runs through the cases, so each SetPorta must also replace the kind left by the case
// before. COM and LPT names are trimmed and put in capitals; a path or a string with a TCP: or
// dll: prefix keeps its case. An extension outweighs the LPT name: "lpt1.txt" becomes LPT1.TXT and
// is a file, where "lpt1" is the parallel port.
TEST(Device, PortStringIsStoredTrimmedAndSelectsItsKind) {
  TZOViDevice device;
  struct Case {
    const char* given;
    const char* stored;
    TZOViDeviceType type;
  };
  const Case cases[] = {{" com3 ", "COM3", dtSerial},
                        {"lpt1", "LPT1", dtParallel},
                        {"lpt1.txt", "LPT1.TXT", dtFile},
                        {"/tmp/Cupom.prn", "/tmp/Cupom.prn", dtFile},
                        {"TCP:10.0.0.9", "TCP:10.0.0.9", dtTCP},
                        {"dll:Elgin", "dll:Elgin", dtHook}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    device.SetPorta(c.given);
    EXPECT_EQ(device.Porta(), c.stored);
    // Names are compared instead of enum values, so a mismatch prints a readable kind.
    EXPECT_EQ(DeviceTypeName(device.DeviceType()), DeviceTypeName(c.type));
  }
}

// A kind set by hand is checked against the stored string, not against the kind deduced from it.
// COM1 refuses dtTCP but accepts file, parallel and dtNenhum, and a .txt name accepts serial.
TEST(Device, DeviceTypeMustSuitThePortString) {
  TZOViDevice device;
  device.SetPorta("saida.txt");
  device.SetDeviceType(dtSerial);
  EXPECT_TRUE(device.IsSerialPort()) << "a file may be driven as a serial device";
  // Storing a new string deduces the kind again, so the device is serial here because of COM1 and
  // the refusal below has a known kind to preserve.
  device.SetPorta("COM1");
  EXPECT_EQ(ErrorOf([&] { device.SetDeviceType(dtTCP); }),
            "Tipo de dispositivo informado não condiz com o valor da Porta");
  EXPECT_TRUE(device.IsSerialPort()) << "a refused kind changes nothing";
  device.SetDeviceType(dtFile);
  EXPECT_TRUE(device.IsTXTFilePort());
  device.SetDeviceType(dtParallel);
  EXPECT_TRUE(device.IsParallelPort());
  device.SetDeviceType(dtNenhum);
  EXPECT_EQ(device.DeviceType(), dtNenhum);
}

// An unknown port string is accepted when it is stored and refused only when the device is
// activated, with the same message as a string never set. Once active, the string is fixed until
// the device is deactivated.
TEST(Device, ActivationNeedsAKnownPortAndFreezesThePortString) {
  TZOViDevice device;
  EXPECT_EQ(ErrorOf([&] { device.Ativar(); }), "Porta não definida");
  device.SetPorta("balcao");
  EXPECT_EQ(ErrorOf([&] { device.Ativar(); }), "Porta não definida");
  EXPECT_FALSE(device.Ativo());
  device.SetPorta("NULL");
  // SetAtivo(true) and SetAtivo(false) switch the device on and off as Ativar and Desativar do.
  device.SetAtivo(true);
  EXPECT_TRUE(device.Ativo());
  // The refusal must leave the old string in place, because the active port was opened for it; the
  // next line checks that.
  EXPECT_EQ(ErrorOf([&] { device.SetPorta("COM1"); }), "Não é possível mudar a Porta com o Dispositivo Ativo");
  EXPECT_EQ(device.Porta(), "NULL");
  device.SetAtivo(false);
  device.SetPorta("COM1");
  EXPECT_EQ(device.Porta(), "COM1");
}

// With no device behind it, a read gives an empty string or 0 instead of an error, and the port
// still counts as on line, so calling code can run unchanged without a printer.
TEST(Device, TheNullPortTakesWritesAndReadsNothing) {
  TZOViDevice device;
  device.SetPorta("NULL");
  device.Ativar();
  device.EnviaString("qualquer coisa");
  EXPECT_EQ(device.LeString(10), "");
  EXPECT_EQ(device.LeByte(10), 0);
  EXPECT_EQ(device.BytesParaLer(), 0);
  EXPECT_TRUE(device.EmLinha());
  device.Limpar();
  EXPECT_TRUE(device.PedirPermissoes());
}

// The fakes replace the real USB and Bluetooth stacks before activation, so the result does not
// depend on the machine. A new FakeUsb has no class entry and answers nullopt to each listing; a
// new FakeBluetooth is on and permitted but has an empty list of paired devices.
TEST(Device, PortsWhoseDeviceIsAbsentFailActivationNamingThePort) {
  TZOViDevice device;
  device.WinUSB().SetPlatform(std::make_shared<testsupport::FakeUsb>());
  device.SetPorta("USB:TM-T20");
  EXPECT_EQ(ErrorOf([&] { device.Ativar(); }), "Erro, dispositivo [USB:TM-T20] não encontrado");
  device.DeviceBlueTooth().SetBlueTooth(std::make_shared<testsupport::FakeBluetooth>());
  // The failed activation left the device inactive, which is why its port string can be changed
  // here without deactivating it first.
  device.SetPorta("BTH:Leopardo");
  EXPECT_EQ(ErrorOf([&] { device.Ativar(); }), "Dispositivo [BTH:Leopardo] não encontrado ou não pareado");
  EXPECT_FALSE(device.Ativo());
}

TEST(Device, APortObjectNeedsItsDevice) {
  // The port is built inside the lambda because the constructor itself throws.
  EXPECT_EQ(ErrorOf([] { TZOViDeviceClass port(nullptr); }), "Dono de TZOViDeviceClass deve ser TZOViDevice");
}

// Seconds are the milliseconds divided by 1000 with the remainder dropped, but at least 1: 1500 ms
// reads as 1 s, and 999 ms also as 1 s, not 0. Setting 0 seconds gives 1000 ms, while 999 set in
// milliseconds is kept as it is.
TEST(Device, TimeOutInSecondsAndMilliseconds) {
  struct Case {
    const char* name;
    std::function<void(TZOViDevice&)> set;
    int milliseconds;
    int seconds;
  };
  const Case cases[] = {
      {"default", [](TZOViDevice&) {}, 3000, 3},
      {"TimeOut 0", [](TZOViDevice& d) { d.SetTimeOut(0); }, 1000, 1},
      {"TimeOut 5", [](TZOViDevice& d) { d.SetTimeOut(5); }, 5000, 5},
      {"1500 ms", [](TZOViDevice& d) { d.SetTimeOutMilissegundos(1500); }, 1500, 1},
      {"999 ms", [](TZOViDevice& d) { d.SetTimeOutMilissegundos(999); }, 999, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new device for each case, otherwise the "default" row would depend on its place in the
    // table.
    TZOViDevice device;
    c.set(device);
    EXPECT_EQ(device.TimeOutMilissegundos(), c.milliseconds);
    EXPECT_EQ(device.TimeOut(), c.seconds);
  }
}

// Only the outer blanks go; the one inside "Cupom 12" stays.
TEST(Device, NomeDocumentoIsTrimmedAndDefaultsToTheClassName) {
  TZOViDevice device;
  EXPECT_EQ(device.NomeDocumento(), "TZOViDevice");
  device.SetNomeDocumento("  Cupom 12 ");
  EXPECT_EQ(device.NomeDocumento(), "Cupom 12");
}

// Both ends of the baud range are allowed: 50 and 4000000 pass, 49 and 4000001 are refused. Values
// between need not be usual rates, as 250000 shows.
TEST(SerialSettings, BaudAndDataBitsKeepTheirRanges) {
  TZOViDevice device;
  const std::string baudMessage =
      "Valor deve estar na faixa de 50 a 4000000.\nNormalmente os equipamentos Seriais utilizam: 9600";
  for (int baud : {49, 4000001, 0}) {
    SCOPED_TRACE(baud);
    EXPECT_EQ(ErrorOf([&] { device.SetBaud(baud); }), baudMessage);
    EXPECT_EQ(device.Baud(), 9600) << "a refused value leaves the previous one";
  }
  for (int baud : {50, 4000000, 250000}) {
    device.SetBaud(baud);
    EXPECT_EQ(device.Baud(), baud);
  }
  const std::string dataMessage =
      "Valor deve estar na faixa de 5 a 8.\nNormalmente os equipamentos Seriais utilizam: 7 ou 8";
  EXPECT_EQ(ErrorOf([&] { device.SetData(4); }), dataMessage);
  EXPECT_EQ(ErrorOf([&] { device.SetData(9); }), dataMessage);
  device.SetData(5);
  EXPECT_EQ(device.Data(), 5);
}

// The two flow flags are views of the one handshake setting, so they cannot both be on. Setting
// one replaces the current handshake, and clearing one resets the handshake to hsNenhum only if
// that flag was on.
TEST(SerialSettings, HandShakeAndTheFlowFlagsFollowEachOther) {
  TZOViDevice device;
  device.SetHandShake(hsRTS_CTS);
  EXPECT_TRUE(device.HardFlow());
  EXPECT_FALSE(device.SoftFlow());
  device.SetSoftFlow(false);
  EXPECT_EQ(device.HandShake(), hsRTS_CTS) << "clearing a flow that is off changes nothing";
  device.SetSoftFlow(true);
  EXPECT_EQ(device.HandShake(), hsXON_XOFF);
  EXPECT_FALSE(device.HardFlow());
  device.SetSoftFlow(false);
  EXPECT_EQ(device.HandShake(), hsNenhum);
  device.SetHardFlow(true);
  EXPECT_EQ(device.HandShake(), hsRTS_CTS);
  device.SetHardFlow(false);
  EXPECT_EQ(device.HandShake(), hsNenhum);
  // DTR/DSR is neither of the two flows, so both flags read false although a handshake is set.
  device.SetHandShake(hsDTR_DSR);
  EXPECT_FALSE(device.HardFlow());
  EXPECT_FALSE(device.SoftFlow());
}

// Keys work in either case, with blanks around the equals sign, and a value that cannot be read
// leaves its default: "BAUD=abc PARITY=X DATA=7 STOP=3" gives 9600, no parity and one stop bit,
// yet DATA=7 is still taken. In "HARDFLOW HANDSHAKE=DTR/DSR" the handshake key prevails over the
// flag. Reading back adds the flow flag that the handshake implies, so RTS/CTS is followed by
// HARDFLOW.
TEST(ParamsString, WritingResetsThenAppliesTheKeysAndReadingGivesTheNonDefaults) {
  struct Case {
    const char* text;
    int baud, data;
    TZOViSerialParity parity;
    TZOViSerialStop stop;
    TZOViHandShake handShake;
    const char* readBack;
  };
  const Case cases[] = {
      {"baud=19200 parity=e", 19200, 8, pEven, s1, hsNenhum, "BAUD=19200 PARITY=E"},
      {"BAUD=4800 DATA=7 PARITY=E", 4800, 7, pEven, s1, hsNenhum, "BAUD=4800 DATA=7 PARITY=E"},
      {"  baud = 2400  ", 2400, 8, pNone, s1, hsNenhum, "BAUD=2400"},
      {"STOP=1,5 HANDSHAKE=RTS/CTS", 9600, 8, pNone, s1eMeio, hsRTS_CTS, "STOP=1,5 HANDSHAKE=RTS/CTS HARDFLOW"},
      {"SOFTFLOW STOP=2 PARITY=Mark", 9600, 8, pMark, s2, hsXON_XOFF, "PARITY=M STOP=2 HANDSHAKE=XON/XOFF SOFTFLOW"},
      {"HARDFLOW HANDSHAKE=DTR/DSR", 9600, 8, pNone, s1, hsDTR_DSR, "HANDSHAKE=DTR/DSR"},
      {"BAUD=abc PARITY=X DATA=7 STOP=3", 9600, 7, pNone, s1, hsNenhum, "DATA=7"},
      {"SENDBYTESCOUNT=10 SENDBYTESINTERVAL=5", 9600, 8, pNone, s1, hsNenhum, "SENDBYTESCOUNT=10 SENDBYTESINTERVAL=5"},
      {"", 9600, 8, pNone, s1, hsNenhum, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TZOViDevice device;
    // Fills in values that differ from the defaults, so a key absent from the next string shows
    // whether it was reset: "BAUD=2400" must give 8 data bits, not the 6 set here.
    device.SetParamsString("BAUD=1200 DATA=6 PARITY=O HANDSHAKE=RTS/CTS");
    device.SetParamsString(c.text);
    EXPECT_EQ(device.Baud(), c.baud);
    EXPECT_EQ(device.Data(), c.data);
    EXPECT_EQ(ParityName(device.Parity()), ParityName(c.parity));
    EXPECT_EQ(StopName(device.Stop()), StopName(c.stop));
    EXPECT_EQ(HandShakeName(device.HandShake()), HandShakeName(c.handShake));
    EXPECT_EQ(device.ParamsString(), c.readBack);
  }
}

// With false, items at their default are listed too; with true a new device gives an empty string.
// A number out of range throws the same error as SetBaud, unlike unreadable text, which is passed
// over.
TEST(ParamsString, AllItemsOnDemandAndRangeErrors) {
  TZOViDevice device;
  EXPECT_EQ(device.DeviceToString(false),
            "BAUD=9600 DATA=8 PARITY=N STOP=1 MAXBANDWIDTH=0 SENDBYTESCOUNT=0 SENDBYTESINTERVAL=0");
  EXPECT_EQ(device.DeviceToString(true), "");
  EXPECT_EQ(ErrorOf([&] { device.SetParamsString("BAUD=49"); }),
            "Valor deve estar na faixa de 50 a 4000000.\nNormalmente os equipamentos Seriais utilizam: 9600");
}

// The copy keeps its own port string. Since that is DLL, the hook port, sending through the copy
// proves that the hook came along: the "x" ends up in the string captured by the source's hook.
TEST(Device, AssignCopiesSettingsAndEventsButNotThePort) {
  TZOViDevice source;
  source.SetPorta("COM2");
  source.SetParamsString("BAUD=4800 DATA=7 PARITY=E STOP=2 SOFTFLOW SENDBYTESCOUNT=16 SENDBYTESINTERVAL=3");
  source.SetProcessMessages(false);
  std::string sent;
  source.SetHookEnviaString([&](const std::string& bytes) { sent += bytes; });
  TZOViDevice copy;
  copy.SetPorta("DLL");
  copy.Assign(source);
  EXPECT_EQ(copy.ParamsString(), source.ParamsString());
  EXPECT_FALSE(copy.ProcessMessages());
  EXPECT_EQ(copy.Porta(), "DLL");
  copy.Ativar();
  copy.EnviaString("x");
  EXPECT_EQ(sent, "x");
}

// Records what the hook port is given.
struct Recorder {
  // One entry for each call of the hook, so a test sees how the output was split as well as its
  // bytes.
  std::vector<std::string> sends;
  // The port string has to be set before Ativar, since an active device refuses a new one. The
  // hook captures this, so the recorder must stay alive and in place while the device sends.
  void Attach(TZOViDevice& device) {
    device.SetPorta("DLL");
    device.SetHookEnviaString([this](const std::string& bytes) { sends.push_back(bytes); });
    device.Ativar();
  }
};

TEST(Device, ImprimePosMovesByLineFeedsBlanksReturnAndFormFeed) {
  TZOViDevice device;
  Recorder recorder;
  recorder.Attach(device);
  struct Step {
    int line, column;
    const char* text;
    std::vector<std::string> sent;
    int x, y;
  };
  const Step steps[] = {
      {2, 5, "ab", {"\n\n     ab"}, 2, 7}, {2, 3, "c", {"\r   c"}, 2, 4}, {2, 4, "", {}, 2, 4}, {-1, 0, "x", {}, 2, 4},
      {1, 0, "d", {"\f", "\n\rd"}, 1, 1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::to_string(step.line) + "," + std::to_string(step.column) + " " + step.text);
    // Keeps only this step's sends in the comparison; the print position is carried over on
    // purpose.
    recorder.sends.clear();
    device.ImprimePos(step.line, step.column, step.text);
    EXPECT_EQ(recorder.sends, step.sent);
    EXPECT_EQ(device.PosImp().X, step.x);
    EXPECT_EQ(device.PosImp().Y, step.y);
  }
  recorder.sends.clear();
  device.Eject();
  EXPECT_EQ(recorder.sends, std::vector<std::string>{"\f"});
  EXPECT_EQ(device.PosImp().X, 0);
}

class TraceFile : public ::testing::Test {
 protected:
  // A fixed clock makes each stamp the same, so the whole file can be compared byte for byte.
  void SetUp() override {
    util::SetClock(std::make_shared<util::FixedClock>(util::DateTime::Encode(2024, 3, 5, 14, 7, 9, 45)));
  }
  // The clock is set outside the fixture, so without this later tests in the process would run on
  // the fixed time.
  void TearDown() override { util::SetClock(nullptr); }
  testsupport::TempDir folder;
};

// Named control bytes appear as [ESC], [LF], [NUL] or [CR]; other bytes outside plain ASCII text
// appear as their decimal value, so 0xE7 is [231] and 0x7F is [127]. The block around the device
// ends before the file is read, because the last expected line, Destroy, is written by the
// destructor.
TEST_F(TraceFile, StampedLinesWithControlBytesInBrackets) {
  {
    TZOViDevice device;
    // Set before the port string, so that SetPorta and the deduced kind are traced as well.
    device.SetArqLOG(folder.File("device.log"));
    device.SetPorta("NULL");
    device.Ativar();
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    device.EnviaString(std::string("\x1b@\xe7\n\x00\x7f", 6));
    device.LeString(20, 1, "\r");
    EXPECT_THROW(device.SetPorta("balcao"), DeviceError);
  }
  // Day and month, then the time down to milliseconds, padded to three digits: 45 becomes 045.
  const std::string stamp = "-- 05/03 14:07:09:045 ";
  std::string expected;
  // The line of two blanks is the empty result of LeString behind its indent. The refused SetPorta
  // leaves only its exception line, with no SetPorta(balcao) before it.
  for (const char* line :
       {"SetPorta(NULL)", "DeduzirTipoPorta(NULL)", "  dtNenhum", "Ativar - Porta Nenhum: NULL",
        "   TZOViDeviceClass.Conectar(NULL, 3000)", "EnviaString([ESC]@[231][LF][NUL][127])", "LeString(20, 1, [CR])",
        "  ", "devices::DeviceError: Não é possível mudar a Porta com o Dispositivo Ativo", "Destroy"}) {
    expected += stamp + line + "\r\n";
  }
  EXPECT_EQ(util::ReadFileBytes(folder.File("device.log")), expected);
}

// A trace that cannot be written must not disturb printing: activation and sending go on without
// an exception.
TEST_F(TraceFile, AMissingFolderIsNotCreatedAndNeverStopsTheDevice) {
  TZOViDevice device;
  device.SetArqLOG(folder.File("nao/existe/device.log"));
  device.SetPorta("NULL");
  device.Ativar();
  device.EnviaString("ok");
  EXPECT_FALSE(util::DirectoryExists(folder.File("nao")));
}

}  // namespace
