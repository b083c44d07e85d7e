// The serial port on a pseudo-terminal pair: the device plays on the master side. A pty
// takes speeds and software flow control as a UART would, but it forces 8 data bits without
// parity and has no control lines, so the line attributes are checked as built and the
// control lines are replaced where a test needs them.
#include "devices/ports/device_serial.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devices/ports/device.h"
#include "devices/ports/device_error.h"
#include "devices/ports/port_map.h"
#include "devices/ports/serial_settings.h"
#include "testsupport/fake_timing.h"
#include "testsupport/pty_pair.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"
#include "util/wait.h"

namespace {

using namespace devices;
using util::wait::Millis;

// The two flow control characters. The tests send them from the device's side and also expect them
// in the VSTART and VSTOP slots of the line attributes.
constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;

// The fallback text makes an action that raises nothing fail the comparison with a readable
// difference.
std::string ErrorOf(const std::function<void()>& action) {
  return testsupport::ThrownMessage<DeviceError>(action, "no error");
}

TEST(LineAttributes, DataBitsParityStopBitsAndFlowControl) {
  struct Case {
    const char* name;
    SerialSettings settings;
    // Bits that must all be on and bits that must all be off; a zero mask checks nothing. Data
    // bits share one field in which CS8 contains the bits of CS6, so the 6-bit row must also see
    // the rest of CS8 clear.
    tcflag_t cflagSet, cflagClear, iflagSet, iflagClear;
  };
  // Starts from the default settings, so each row states only what differs from 8N1.
  const auto with = [](auto change) {
    SerialSettings s;
    change(s);
    return s;
  };
  // Mark and space parity both need CMSPAR, and PARODD tells them apart. The stop field is a code
  // and not a count: 1 is one and a half, 2 is two, and both become CSTOPB, while the default
  // leaves that bit clear.
  const Case cases[] = {
      {"defaults 8N1", {}, CS8 | CLOCAL | CREAD, PARENB | CSTOPB | CRTSCTS, 0, IXON | IXOFF},
      {"7 bits even", with([](auto& s) { s.data = 7, s.parity = 'E'; }), CS7 | PARENB, PARODD | CMSPAR, 0, 0},
      {"5 bits odd", with([](auto& s) { s.data = 5, s.parity = 'O'; }), PARENB | PARODD, CS8 | CMSPAR, 0, 0},
      {"6 bits", with([](auto& s) { s.data = 6; }), CS6, CS8 & ~CS6, 0, 0},
      {"mark", with([](auto& s) { s.parity = 'M'; }), PARENB | PARODD | CMSPAR, 0, 0, 0},
      {"space", with([](auto& s) { s.parity = 'S'; }), PARENB | CMSPAR, PARODD, 0, 0},
      {"two stop bits", with([](auto& s) { s.stop = 2; }), CSTOPB, 0, 0, 0},
      {"one and a half", with([](auto& s) { s.stop = 1; }), CSTOPB, 0, 0, 0},
      {"RTS/CTS", with([](auto& s) { s.hardFlow = true; }), CRTSCTS, 0, 0, IXON | IXOFF},
      {"XON/XOFF", with([](auto& s) { s.softFlow = true; }), 0, CRTSCTS, IXON | IXOFF, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const termios t = BuildLineAttributes(c.settings).attributes;
    EXPECT_EQ(t.c_cflag & c.cflagSet, c.cflagSet);
    EXPECT_EQ(t.c_cflag & c.cflagClear, 0u);
    EXPECT_EQ(t.c_iflag & c.iflagSet, c.iflagSet);
    EXPECT_EQ(t.c_iflag & c.iflagClear, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u) << "raw: no line editing, echo or signals";
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_cc[VSTART], kXon);
    EXPECT_EQ(t.c_cc[VSTOP], kXoff);
  }
}

// Termios has a constant for 115200 but none for 250000, so the latter is only flagged here and
// has to reach the terminal by another route.
TEST(LineAttributes, SpeedsWithoutAConstantAreSetByNumber) {
  SerialSettings settings;
  settings.baud = 115200;
  LineAttributes line = BuildLineAttributes(settings);
  EXPECT_FALSE(line.customBaud);
  EXPECT_EQ(cfgetospeed(&line.attributes), static_cast<speed_t>(B115200));
  settings.baud = 250000;
  EXPECT_TRUE(BuildLineAttributes(settings).customBaud);
}

// COM5 leads to the slave side of the pseudo-terminal and COM6 to a path that does not exist. The
// device is declared last and is therefore destroyed first, before its terminal and the folder of
// its log.
class SerialPort : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPortMap({{"COM5", pty.SlavePath()}, {"COM6", "/dev/nao-existe"}});
    device.SetPorta("COM5");
    device.SetArqLOG(folder.File("serial.log"));
  }
  void TearDown() override { SetPortMap({}); }

  // The speed the terminal holds, read through a second descriptor.
  int TerminalBaud() const {
    // Line settings belong to the terminal and not to a descriptor, so this one sees the speed the
    // device set. O_NOCTTY keeps the terminal from becoming the controlling one of the test
    // process.
    const int fd = ::open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    const int baud = CurrentBaud(fd);
    ::close(fd);
    return baud;
  }
  // Sends XOFF from the device and waits until the terminal has stopped its output.
  void StopOutput() const {
    pty.Write(std::string(1, kXoff));
    const int fd = ::open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    pollfd p{fd, POLLOUT, 0};
    // Being writable is what poll reports until the XOFF takes effect. The five-second deadline
    // ends the loop if that never happens.
    while (::poll(&p, 1, 0) > 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::close(fd);
  }
  std::string Trace() const { return util::ReadFileBytes(folder.File("serial.log")); }

  testsupport::TempDir folder;
  testsupport::PtyPair pty;
  TZOViDevice device;
};

TEST_F(SerialPort, AnEnquiryAndItsFrameGoBothWays) {
  pty.Serve();
  // The literal is split because a hex escape takes in all hex digits that follow: written
  // together, the 0 of 0.500 would become part of \x02.
  pty.Reply("\x05",
            "\x02"
            "0.500"
            "\x03");
  pty.Reply("P", "  1,250kg");
  device.Ativar();
  device.EnviaString("\x05");
  // The read drops the closing \x03 that ended it but keeps the leading \x02, which is ordinary
  // data here.
  EXPECT_EQ(device.LeString(1000, 0, "\x03"),
            "\x02"
            "0.500");
  device.EnviaString("P");
  EXPECT_EQ(device.LeString(1000), "  1,250kg") << "a frame written at once is one packet";
  EXPECT_EQ(pty.Received(), "\x05P");
}

TEST_F(SerialPort, CountedTerminatedAndTimedOutReads) {
  device.Ativar();
  // The reads share this one buffer: three characters by count, DE up to the terminator, then r,
  // which leaves est, the 3 bytes counted below.
  pty.Write("ABCDE\r\nrest");
  EXPECT_EQ(device.LeString(1000, 3), "ABC");
  EXPECT_EQ(device.LeString(1000, 0, "\r\n"), "DE");
  EXPECT_EQ(device.LeByte(1000), 'r');
  EXPECT_EQ(device.BytesParaLer(), 3);
  // Three waiting bytes cannot fill a count of five, so the read fails instead of returning a
  // short answer.
  EXPECT_EQ(ErrorOf([&] { device.LeString(50, 5); }), "Tempo esgotado aguardando dados da porta COM5");
  EXPECT_EQ(ErrorOf([&] { device.LeString(50, 0, "\x03"); }), "Tempo esgotado aguardando dados da porta COM5");
  // Without the purge, waiting bytes could satisfy the last read, which accepts any packet, and it
  // would not time out.
  device.Limpar();
  EXPECT_EQ(device.BytesParaLer(), 0);
  EXPECT_EQ(ErrorOf([&] { device.LeString(50); }), "Tempo esgotado aguardando dados da porta COM5");
}

TEST_F(SerialPort, SpeedsReachTheTerminalIncludingOnesByNumber) {
  device.Ativar();
  EXPECT_EQ(TerminalBaud(), 9600);
  // Speeds are changed while the port is open and must take effect at once. 250000 and 31250 have
  // no termios constant.
  for (int baud : {50, 19200, 115200, 4000000, 250000, 31250}) {
    SCOPED_TRACE(baud);
    device.SetBaud(baud);
    EXPECT_EQ(TerminalBaud(), baud);
  }
  device.Desativar();
  device.SetBaud(38400);
  device.Ativar();
  EXPECT_EQ(TerminalBaud(), 38400) << "settings made while closed apply at the next opening";
}

TEST_F(SerialPort, MissingAndBusyPortsAreNamed) {
  TZOViDevice missing;
  missing.SetPorta("COM6");
  EXPECT_EQ(ErrorOf([&] { missing.Ativar(); }), "Porta COM6 não encontrada");
  missing.SetPorta("/dev/ttyNAOEXISTE");
  EXPECT_EQ(ErrorOf([&] { missing.Ativar(); }), "Porta /dev/ttyNAOEXISTE não encontrada");
  EXPECT_FALSE(missing.Ativo());

  device.Ativar();
  // A second device on the same name shows that an open port is held exclusively and released by
  // closing it.
  TZOViDevice second;
  second.SetPorta("COM5");
  EXPECT_EQ(ErrorOf([&] { second.Ativar(); }), "Porta COM5 em uso");
  device.Desativar();
  second.Ativar();
  EXPECT_TRUE(second.Ativo()) << "the port is free again once closed";
}

TEST_F(SerialPort, EachChunkIsOneWriteFollowedByItsPause) {
  testsupport::ScopedFakeTiming fake;
  device.SetSendBytesCount(10);
  device.SetSendBytesInterval(5);
  device.Ativar();
  std::vector<std::string> writes;
  // Runs inside each pause: what the device received since the last one.
  std::unique_ptr<util::wait::Timer> collector;
  // The timer starts itself again from its own callback, so it ticks once per 5 ms pause. It is
  // held by a pointer declared beforehand, so that the callback can reach it.
  collector = std::make_unique<util::wait::Timer>([&] {
    writes.push_back(pty.ReadAvailable(1000));
    collector->Start(Millis(5));
  });
  // Started before the send, so that the first tick falls within the first pause.
  collector->Start(Millis(5));
  device.EnviaString("0123456789abcdefghijKLMNO");
  // Stopped here so that it cannot take the bytes of the unchunked send below.
  collector->Stop();
  EXPECT_EQ(writes, (std::vector<std::string>{"0123456789", "abcdefghij", "KLMNO"}));
  // The 25 bytes go out as 10, 10 and 5. The last chunk has its pause too, so three pauses of 5 ms
  // give 15.
  EXPECT_EQ(fake->Elapsed(), Millis(15));
  device.SetSendBytesCount(0);
  device.SetSendBytesInterval(0);
  device.EnviaString(std::string(300, 'x'));
  EXPECT_EQ(pty.ReadAvailable(1000), std::string(300, 'x')) << "without a chunk size the frame is one write";
}

TEST_F(SerialPort, SoftwareFlowControlHoldsWritesUntilXon) {
  device.SetSoftFlow(true);
  // Shorter than the 150 ms until XON: the first attempt must run out, and a later one goes
  // through. The resuming thread sleeps for real, so the clock is not faked here.
  device.SetTimeOutMilissegundos(100);
  device.Ativar();
  StopOutput();
  std::thread resume([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    pty.Write(std::string(1, kXon));
  });
  // Blocks in its retries until the other thread releases the line.
  device.EnviaString("liberado");
  resume.join();
  EXPECT_EQ(pty.ReadAvailable(1000), "liberado");
  EXPECT_NE(Trace().find("  FailCount:1"), std::string::npos) << "the first attempts found the line stopped";
  EXPECT_EQ(device.BytesParaLer(), 0) << "XON and XOFF are flow control, not data";
}

// Each attempt waits up to the 10 ms time-out, and the tenth that moves no byte turns into an
// error. The log shows that no eleventh was made.
TEST_F(SerialPort, ALineThatTakesNothingFailsAfterTenEmptyWrites) {
  device.SetSoftFlow(true);
  device.SetTimeOutMilissegundos(10);
  device.Ativar();
  StopOutput();
  EXPECT_EQ(ErrorOf([&] { device.EnviaString("parado"); }), "Erro ao enviar dados para a porta: COM5");
  EXPECT_NE(Trace().find("  FailCount:10\r\n"), std::string::npos);
  EXPECT_EQ(Trace().find("  FailCount:11"), std::string::npos);
}

TEST_F(SerialPort, WithoutFlowControlXoffIsPlainData) {
  device.Ativar();
  pty.Write(std::string(1, kXoff));
  // With software flow control on, the XOFF just received would hold this write back.
  device.EnviaString("ok");
  EXPECT_EQ(pty.ReadAvailable(1000), "ok");
  EXPECT_EQ(device.LeByte(1000), kXoff);
}

TEST_F(SerialPort, BandwidthLimitPacesTheWrites) {
  testsupport::ScopedFakeTiming fake;
  device.SetParamsString("MAXBANDWIDTH=1000 SENDBYTESCOUNT=500");
  EXPECT_EQ(device.MaxBandwidth(), 1000);
  device.Ativar();
  device.EnviaString(std::string(1500, 'b'));
  // At 1000 bytes per second a chunk of 500 takes 500 ms. The 1500 bytes make three chunks but
  // only two waits, so no wait follows the last one.
  EXPECT_EQ(fake->Elapsed(), Millis(1000)) << "500 bytes per half second at 1000 bytes/s";
  std::string received;
  // The terminal may hand over the data in several pieces, so they are joined before the
  // comparison.
  while (received.size() < 1500) {
    const std::string piece = pty.ReadAvailable(1000);
    ASSERT_FALSE(piece.empty());
    received += piece;
  }
  EXPECT_EQ(received, std::string(1500, 'b'));
}

TEST_F(SerialPort, StatusEventReportsOpeningWritesReadsAndClosing) {
  std::vector<std::string> events;
  device.SetOnStatus([&](SerialStatus reason, const std::string& value) {
    events.push_back(std::to_string(static_cast<int>(reason)) + ":" + value);
  });
  device.Ativar();
  device.EnviaString("abc");
  pty.Write("z");
  device.LeString(1000, 1);
  device.Desativar();
  // Each entry is the reason's number and its value: 2:3 is a write of three bytes and 3:1 a read
  // of one. Opening and closing carry the port name.
  EXPECT_EQ(events, (std::vector<std::string>{"0:COM5", "2:3", "3:1", "1:COM5"}));
}

TEST_F(SerialPort, FindsTheComNamesWhoseDevicesOpen) {
  SetPortMap({{"COM3", pty.SlavePath()}, {"COM4", "/dev/nao-existe"}});
  std::vector<std::string> ports;
  device.AcharPortasSeriais(ports, 4);
  // Only COM3 and COM4 are checked, because whether COM1 and COM2 open depends on the machine.
  EXPECT_NE(std::find(ports.begin(), ports.end(), "COM3"), ports.end());
  EXPECT_EQ(std::find(ports.begin(), ports.end(), "COM4"), ports.end());
}

// Control lines a test sets by hand, in place of a UART's.
struct HandLines : IModemLines {
  // All lines start low, so a raised rts or dtr shows that opening the port raised it.
  bool rts = false, dtr = false, cts = false, dsr = false;
  void SetRTS(bool on) override { rts = on; }
  void SetDTR(bool on) override { dtr = on; }
  bool CTS() override { return cts; }
  bool DSR() override { return dsr; }
};

// RTS/CTS raises RTS and watches CTS; DTR/DSR raises DTR and watches DSR. The offline rows set the
// other pair's answer line, which must not count. Without a hardware handshake there is nothing to
// watch, and an open line is online.
TEST_F(SerialPort, HandshakeRaisesItsLineAndEmLinhaWatchesTheAnswer) {
  struct Case {
    TZOViHandShake handShake;
    bool cts, dsr;
    bool rtsRaised, dtrRaised, online;
  };
  const Case cases[] = {
      {hsRTS_CTS, true, false, true, false, true},  {hsRTS_CTS, false, true, true, false, false},
      {hsDTR_DSR, false, true, false, true, true},  {hsDTR_DSR, true, false, false, true, false},
      {hsNenhum, false, false, false, false, true}, {hsXON_XOFF, false, false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(HandShakeName(c.handShake) + " cts=" + std::to_string(c.cts) + " dsr=" + std::to_string(c.dsr));
    testsupport::ScopedFakeTiming fake;
    auto owned = std::make_unique<HandLines>();
    // Taken before ownership moves to the device, so the test can still read and set the lines
    // while that device lives.
    HandLines& lines = *owned;
    lines.cts = c.cts;
    lines.dsr = c.dsr;
    TZOViDevice line;
    line.Serial().SetModemLines(std::move(owned));
    line.SetPorta("COM5");
    line.SetHandShake(c.handShake);
    line.Ativar();
    EXPECT_EQ(lines.rts, c.rtsRaised);
    EXPECT_EQ(lines.dtr, c.dtrRaised);
    // The time-out is in seconds, so 2 here means the 2000 ms compared below.
    EXPECT_EQ(line.EmLinha(2), c.online);
    EXPECT_EQ(fake->Elapsed() >= Millis(2000), !c.online) << "an absent answer is awaited for the whole time-out";
  }
}

TEST_F(SerialPort, ALineThatComesUpWithinTheTimeOutIsOnline) {
  testsupport::ScopedFakeTiming fake;
  auto owned = std::make_unique<HandLines>();
  HandLines& lines = *owned;
  device.Serial().SetModemLines(std::move(owned));
  device.SetHandShake(hsRTS_CTS);
  EXPECT_FALSE(device.EmLinha(1)) << "a closed line is never online";
  device.Ativar();
  // Runs inside the faked wait of EmLinha: CTS rises at 300 ms, and the answer must be noticed in
  // under another 100 ms, long before the full second is over.
  util::wait::Timer ready([&] { lines.cts = true; });
  ready.Start(Millis(300));
  EXPECT_TRUE(device.EmLinha(1));
  EXPECT_LT(fake->Elapsed(), Millis(400));
}

}  // namespace
