// The stand-in as a program: started with its certificates, data folder and scenario,
// it prints its port, answers over TLS, logs each request with its handling time and
// stops cleanly on SIGTERM, keeping its records for the next start.
#include <gtest/gtest.h>

#include <csignal>

#include "standins/sefaz/tests/sefaz_fixture.h"
#include "testsupport/child_process.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"
#include "util/strings.h"

namespace sefaz_test {
namespace {

// A temporary folder holds the certificates, the scenario and the `dados` folder of the records.
// `Start` passes the same paths each time, so a second process finds what the first one stored,
// and a test can change `scenario.txt` as long as it does so before starting the program.
class SefazProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dfe_test::Certs().server.WriteCertPem(folder.File("server.pem"));
    dfe_test::Certs().server.WriteKeyPem(folder.File("server-key.pem"));
    dfe_test::Certs().ca.Certificate().WriteCertPem(folder.File("ca.pem"));
    // With `times=1` the outage is used up by the first status request, so a test sees 108 once
    // and 107 from then on.
    util::WriteFileAtomic(folder.File("scenario.txt"), "csc 11222333 1 " + std::string(dfe_test::kCsc) +
                                                           "\nout-of-service 108 service=NfeStatusServico times=1\n");
  }

  std::unique_ptr<testsupport::ChildProcess> Start() {
    return std::make_unique<testsupport::ChildProcess>(
        std::vector<std::string>{SEFAZ_STANDIN_PROGRAM, "--cert", folder.File("server.pem"), "--key",
                                 folder.File("server-key.pem"), "--client-ca", folder.File("ca.pem"), "--data",
                                 folder.File("dados"), "--scenario", folder.File("scenario.txt")});
  }

  testsupport::TempDir folder;
};

TEST_F(SefazProgramTest, ServesWithItsScenarioLogsAndStopsOnASignalKeepingItsRecords) {
  const DocumentFields fields;
  auto program = Start();
  // The program prints the port it listens on, so reading that line both gives the address and
  // waits until the program is up.
  SefazClient client("https://127.0.0.1:" + program->ReadLine(10000));
  EXPECT_EQ(client.Call(service::kStatus, ConsStatServ()).Status(), 108);
  EXPECT_EQ(client.Call(service::kStatus, ConsStatServ()).Status(), 107);
  EXPECT_EQ(client.Call(service::kAuthorisation, EnviNFe({SignedDocument(fields)})).Status("protNFe/infProt/cStat"),
            100);
  EXPECT_EQ(program->Stop(SIGTERM), 0);

  // The log is read after the program has ended. Its lines follow the requests: 0 is the status
  // answered with 108, 1 the status answered with 107 and 2 the authorisation.
  const auto log = util::Split(util::ReadTextFile(folder.File("dados/sefaz-standin.log")), '\n');
  ASSERT_GE(log.size(), 3u);
  EXPECT_NE(log[0].find("POST /ws/NFeStatusServico4.asmx 200 NfeStatusServico 108 "), std::string::npos) << log[0];
  EXPECT_TRUE(log[2].ends_with(" us")) << log[2];
  // The line of an authorisation carries two statuses, 104 for the batch and then 100 for the
  // document.
  EXPECT_NE(log[2].find("NfeAutorizacao 104 100"), std::string::npos) << log[2];

  auto restarted = Start();
  SefazClient again("https://127.0.0.1:" + restarted->ReadLine(10000));
  // The new process has received no document itself, so 100 can only come from the records in
  // `dados`. The scenario is applied again, but its outage concerns the status service alone.
  EXPECT_EQ(again.Call(service::kConsult, ConsSitNFe(AccessKey(fields))).Status(), 100);
  EXPECT_EQ(restarted->Stop(SIGINT), 0);
}

TEST_F(SefazProgramTest, AMistakenScenarioOrCommandLineStopsItBeforeServing) {
  // This replaces the valid scenario that `SetUp` wrote. 999 is not one of the denials a scenario
  // accepts, which are 110, 301 and 302.
  util::WriteFileAtomic(folder.File("scenario.txt"), "deny 999\n");
  EXPECT_EQ(Start()->Stop(0, 10000), 1) << "a scenario that does not read";
  // Only the certificate is given. The exit code tells the two mistakes apart: 1 for a scenario
  // that cannot be read, 2 for a command line that lacks its options.
  testsupport::ChildProcess noData({SEFAZ_STANDIN_PROGRAM, "--cert", folder.File("server.pem")});
  EXPECT_EQ(noData.Stop(0, 10000), 2) << "usage";
}

}  // namespace
}  // namespace sefaz_test
