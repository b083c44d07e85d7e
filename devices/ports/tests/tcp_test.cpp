// The TCP port against a listener on the loopback: what the device sends arrives byte for
// byte, and the listener's scripted answers come back through the reads.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devices/ports/device.h"
#include "devices/ports/device_error.h"
#include "devices/ports/device_tcp.h"
#include "testsupport/fake_timing.h"
#include "testsupport/tcp_listener.h"
#include "testsupport/thrown_message.h"

namespace {

using namespace devices;
using util::wait::Millis;

// The fallback text stands for a call that raised nothing, so a missing error is visible in the
// comparison.
std::string ErrorOf(const std::function<void()>& action) {
  return testsupport::ThrownMessage<DeviceError>(action, "no error");
}

// Waits (for real) until the device holds `count` received bytes.
bool WaitUntilWaiting(TZOViDevice& device, int count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (device.BytesParaLer() < count) {
    // Bytes that never arrive fail the test after five seconds instead of hanging it.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class TcpPort : public ::testing::Test {
 protected:
  void SetUp() override { device.SetPorta(printer.PortString()); }
  // Activates the device and waits until the printer took the connection.
  void Connect() {
    // Counted before activation, so the wait is for a new connection even if the listener has
    // already seen others.
    const std::size_t before = printer.Connections().size();
    device.Ativar();
    ASSERT_TRUE(printer.WaitForConnections(before + 1, 5000));
  }

  testsupport::TcpListener printer;
  TZOViDevice device;
};

TEST_F(TcpPort, SendsEveryByteUnchanged) {
  device.Ativar();
  // The length is explicit because the data contains a zero byte, at which a plain literal would
  // be cut.
  const std::string bytes("\x1b@\x00\xff\x1dV\x41\x03texto", 12);
  device.EnviaString(bytes);
  device.EnviaByte(0x0a);
  ASSERT_TRUE(printer.WaitForBytes(bytes.size() + 1, 5000));
  EXPECT_EQ(printer.Received(), bytes + "\n");
}

TEST_F(TcpPort, ChunksArePausedAndArriveInOrder) {
  testsupport::ScopedFakeTiming fake;
  device.SetSendBytesCount(4);
  device.SetSendBytesInterval(10);
  device.Ativar();
  device.EnviaString("0123456789");
  // Ten bytes in chunks of 4 go out as 4, 4 and 2, giving three pauses of 10 ms.
  EXPECT_EQ(fake->Elapsed(), Millis(30)) << "three chunks, each followed by its pause";
  ASSERT_TRUE(printer.WaitForBytes(10, 5000));
  EXPECT_EQ(printer.Received(), "0123456789");
}

TEST_F(TcpPort, CountedTerminatedAndPacketReadsOfScriptedAnswers) {
  printer.Reply(std::string("\x10\x04\x01", 3), "\x16");
  // The answer ends in a zero byte, kept by the length of 7. The read below uses that byte as its
  // terminator and drops it.
  printer.Reply("\x1dI\x42", std::string("TM-T20\0", 7));
  printer.Reply("\x05", "ONLINE");
  device.Ativar();
  device.EnviaString(std::string("\x10\x04\x01", 3));
  EXPECT_EQ(device.LeByte(1000), 0x16);
  device.EnviaString("\x1dI\x42");
  EXPECT_EQ(device.LeString(1000, 0, std::string(1, '\0')), "TM-T20");
  device.EnviaString("\x05");
  // With neither count nor terminator the read returns the packet that came. Each answer is read
  // before the next request goes out, so they cannot run together.
  EXPECT_EQ(device.LeString(1000), "ONLINE");
}

TEST_F(TcpPort, ReadsThatGetNothingTimeOut) {
  // The listener can only send once it has taken the connection, so the test waits for that first.
  Connect();
  const std::string expected = "Tempo esgotado aguardando dados da porta " + printer.PortString();
  EXPECT_EQ(ErrorOf([&] { device.LeString(50, 2); }), expected);
  EXPECT_EQ(ErrorOf([&] { device.LeString(50, 0, "\n"); }), expected);
  EXPECT_EQ(ErrorOf([&] { device.LeString(50); }), expected);
  ASSERT_TRUE(printer.Send("AB"));
  EXPECT_EQ(ErrorOf([&] { device.LeString(100, 3); }), expected) << "two of three bytes are not enough";
  EXPECT_EQ(device.LeString(1000, 2), "AB") << "what came stays for the next read";
}

TEST_F(TcpPort, PurgeDropsWhatWaitsAndLaterBytesStillArrive) {
  Connect();
  ASSERT_TRUE(printer.Send("lixo antigo"));
  // All 11 bytes must have arrived before the purge; any still on their way would come in
  // afterwards and spoil the read of novo.
  ASSERT_TRUE(WaitUntilWaiting(device, 11));
  device.Limpar();
  EXPECT_EQ(device.BytesParaLer(), 0);
  ASSERT_TRUE(printer.Send("novo"));
  EXPECT_EQ(device.LeString(1000, 4), "novo");
}

TEST_F(TcpPort, APeerThatKeepsSendingCannotHoldARead) {
  Connect();
  // More than a read collects, sent from a thread since the socket buffers may not hold it.
  const std::string stream(2 * FdChannel::kReadCap, 'z');
  std::thread sender([&] { printer.Send(stream + stream); });
  EXPECT_EQ(ErrorOf([&] { device.LeString(5000, 0, "\x03"); }),
            "A porta " + printer.PortString() + " enviou mais de 65536 bytes sem o terminador");
  // Exceeding the cap does not close the port: a plain read still returns data, at most one cap's
  // worth.
  const std::string packet = device.LeString(5000);
  EXPECT_GT(packet.size(), 0u);
  EXPECT_LE(packet.size(), FdChannel::kReadCap);
  // Closing comes before join because the sender may be blocked on full socket buffers; closing
  // the connection lets its send end.
  device.Desativar();
  sender.join();
}

TEST_F(TcpPort, EachActivationIsANewConnection) {
  Connect();
  device.Desativar();
  ASSERT_TRUE(printer.WaitForClosedConnections(1, 5000));
  Connect();
  EXPECT_EQ(printer.Connections().size(), 2u);
}

TEST(TcpPortErrors, RefusedUnknownAndOutOfRangePorts) {
  int freePort;
  {
    testsupport::TcpListener gone;
    // The listener is gone at the end of this block, leaving a port number on which nobody
    // listens, so connecting is refused.
    freePort = gone.Port();
  }
  TZOViDevice device;
  device.SetTimeOutMilissegundos(1000);
  const std::string refused = "TCP:127.0.0.1:" + std::to_string(freePort);
  device.SetPorta(refused);
  EXPECT_EQ(ErrorOf([&] { device.Ativar(); }), "Não foi possível conectar à porta " + refused + ": Connection refused");
  EXPECT_FALSE(device.Ativo());
  device.SetPorta("TCP:127.0.0.1:99999");
  EXPECT_EQ(ErrorOf([&] { device.Ativar(); }), "Porta TCP inválida: 99999 (use de 1 a 65535)");
  device.SetPorta("TCP:nao-existe.invalid:9100");
  // Only the beginning is compared, as the text after it may vary. The invalid domain is reserved
  // and does not resolve.
  EXPECT_EQ(ErrorOf([&] { device.Ativar(); }).rfind("Endereço não encontrado: nao-existe.invalid", 0), 0u);
}

TEST(TcpPortErrors, AConnectionThatIsNeverAcceptedTimesOut) {
  // A listener that accepts nothing, its queue filled: further connections get no answer.
  const int listening = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), size), 0);
  ASSERT_EQ(::listen(listening, 0), 0);
  // The socket was bound to port 0, so the system chose the number; this call fetches it for the
  // connections below.
  ASSERT_EQ(::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &size), 0);
  std::vector<int> queued;
  for (int i = 0; i < 3; ++i) {
    // Non-blocking, because connections beyond the short queue get no answer and would otherwise
    // hold up the test here.
    queued.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    ::connect(queued.back(), reinterpret_cast<sockaddr*>(&address), size);
  }
  // Gives the queue time to fill before the device tries to connect.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  TZOViDevice device;
  device.SetTimeOutMilissegundos(300);
  const std::string porta = "TCP:127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  device.SetPorta(porta);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ErrorOf([&] { device.Ativar(); }), "Não foi possível conectar à porta " + porta + ": Connection timed out");
  // Shows that the 300 ms set on the device ended the attempt, since the system's own connection
  // time-out is far longer than two seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  for (int fd : queued) ::close(fd);
  ::close(listening);
}

}  // namespace
