// The spooler port against a real print spooler: a private cupsd whose raw queues send each
// job to a listener on the loopback, so the bytes that reach the "printer" are checked.
#include "devices/ports/device_raw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/ports/device.h"
#include "devices/ports/device_error.h"
#include "testsupport/cups_server.h"
#include "testsupport/tcp_listener.h"
#include "testsupport/thrown_message.h"

namespace {

using namespace devices;

// Long because the jobs pass through a running cupsd in real time; waits end as soon as the
// expected state is reached.
constexpr int kJobTimeOutMs = 20000;

// The fallback text makes a call that raises nothing show up as a failed comparison.
std::string ErrorOf(const std::function<void()>& action) {
  return testsupport::ThrownMessage<DeviceError>(action, "no error");
}

class SpoolerPort : public ::testing::Test {
 protected:
  testsupport::TcpListener printer;
  testsupport::TcpListener labels;
  // Declared after the listeners because the queue addresses need their ports, and destroyed
  // before them. Recibo is the default queue and Parada refuses jobs. Etiquetas has a listener of
  // its own, so a job sent to the wrong queue can be noticed.
  testsupport::CupsServer spooler{{
      {"Etiquetas", "socket://127.0.0.1:" + std::to_string(labels.Port())},
      {"Recibo", "socket://127.0.0.1:" + std::to_string(printer.Port()), true, true},
      {"Parada", "socket://127.0.0.1:" + std::to_string(printer.Port()), false},
  }};
  TZOViDevice device;
};

TEST_F(SpoolerPort, EachSendIsOneRawJobNamedAfterTheDocument) {
  device.SetPorta("RAW:Recibo");
  device.SetNomeDocumento("Cupom 42");
  device.Ativar();
  // The length is given because the receipt contains a zero byte, where a plain literal would end.
  const std::string receipt("\x1b@Cupom\n\x1dV\x00\xff", 12);
  device.EnviaString(receipt);
  device.SetNomeDocumento("");
  device.EnviaString("segundo");
  // Each job arrives over its own connection, so a closed connection marks a complete job and two
  // sends must give two.
  ASSERT_TRUE(printer.WaitForClosedConnections(2, kJobTimeOutMs));
  EXPECT_EQ(printer.Connections(), (std::vector<std::string>{receipt, "segundo"}));
  ASSERT_TRUE(spooler.WaitForCompletedJobs("Recibo", 2, kJobTimeOutMs));
  const auto jobs = spooler.Jobs("Recibo");
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].title, "Cupom 42");
  // An empty document name falls back to this title.
  EXPECT_EQ(jobs[1].title, "TZOViDevice");
}

TEST_F(SpoolerPort, PortStringsNameTheDefaultOrAQueue) {
  struct Case {
    const char* porta;
    int index;
  };
  const Case cases[] = {{"*", 2}, {"RAW:*", 2}, {"raw:etiquetas", 0}, {"Recibo", 2}, {"parada", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.porta);
    device.SetPorta(c.porta);
    EXPECT_TRUE(device.IsRawPort());
    device.Ativar();
    device.Desativar();
  }
  std::vector<std::string> ports;
  device.AcharPortasRAW(ports);
  // The names come sorted, and each carries the RAW: prefix, so an entry can be used as a port
  // string.
  EXPECT_EQ(ports, (std::vector<std::string>{"RAW:Etiquetas", "RAW:Parada", "RAW:Recibo"}));
  device.SetPorta("*");
  device.Ativar();
  device.EnviaString("para o padrão");
  ASSERT_TRUE(printer.WaitForClosedConnections(1, kJobTimeOutMs));
  EXPECT_EQ(printer.Received(), "para o padrão");
  EXPECT_EQ(labels.Received(), "");
}

TEST_F(SpoolerPort, AnUnknownQueueFailsActivation) {
  device.SetPorta("RAW:Cozinha");
  EXPECT_EQ(ErrorOf([&] { device.Ativar(); }), "Impressora não encontrada [Cozinha]");
  EXPECT_FALSE(device.Ativo());
}

TEST_F(SpoolerPort, AQueueThatRefusesTheJobRaisesWithTheSpoolersMessage) {
  device.SetPorta("RAW:Parada");
  // Activation succeeds although the queue refuses jobs; the refusal appears only when one is
  // sent.
  device.Ativar();
  const std::string error = ErrorOf([&] { device.EnviaString("cupom"); });
  // Tests for a prefix, since the rest of the text comes from the spooler.
  EXPECT_EQ(error.rfind("O spooler recusou o trabalho em Parada: ", 0), 0u) << error;
  EXPECT_NE(error.find("not accepting jobs"), std::string::npos) << error;
  EXPECT_TRUE(spooler.Jobs("Parada").empty());
}

TEST(SpoolerPortGone, ASpoolerThatStoppedAnswersIsAnError) {
  TZOViDevice device;
  {
    testsupport::TcpListener printer;
    testsupport::CupsServer spooler{{{"Recibo", "socket://127.0.0.1:" + std::to_string(printer.Port()), true, true}}};
    device.SetPorta("RAW:Recibo");
    device.Ativar();
  }
  // The block above has ended the spooler while the device stayed active. The send itself reports
  // the missing printer, so an earlier successful activation is not enough.
  EXPECT_EQ(ErrorOf([&] { device.EnviaString("cupom"); }), "Impressora não encontrada [Recibo]");
}

}  // namespace
