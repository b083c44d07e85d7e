/*
 * Runs the demo shop script once, on first use, and keeps the resulting folder for the rest of the
 * process; each DemoShopCopy duplicates it into its own folder. The port chosen before the script
 * runs is passed to it and is also the default port of DemoSefaz, so shop and server agree without
 * further setup. DemoSefaz reads the scenario and certificates while it is constructed, so a test
 * edits those files first.
 */
#include "demo_shop_fixture.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "standins/sefaz/scenario_file.h"
#include "util/files.h"

namespace demo_test {
namespace {

// A port nobody listens on at the moment.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // sin_port is still 0 from the zero initialisation, so bind lets the system pick a port and
  // getsockname reads it back.
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    throw std::runtime_error("no free port");
  close(fd);
  return ntohs(address.sin_port);
}

struct DemoShop {
  testsupport::TempDir dir;
  int port = FreePort();

  DemoShop() {
    const std::string command = std::string("'") + CREATE_DEMO_SHOP + "' '" + dir.File("demo") + "' '" + PDV_BUILD_DIR +
                                "' " + std::to_string(port) + " > '" + dir.File("log") + "' 2>&1";
    // The log is read into the message now because dir is destroyed when this constructor throws.
    if (std::system(command.c_str()) != 0)
      throw std::runtime_error("scripts/create-demo-shop failed: " + util::ReadTextFile(dir.File("log")));
  }
};

const DemoShop& Shared() {
  // If the constructor throws, the static stays uninitialised and the next call runs the script
  // again.
  static const DemoShop shop;
  return shop;
}

std::string Certificate(const std::string& shop, const std::string& name) {
  return util::ReadFileBytes(util::JoinPath(shop, "NFCe/Certificados/" + name));
}

}  // namespace

DemoShopCopy::DemoShopCopy() {
  namespace fs = std::filesystem;
  fs::copy(Shared().dir.File("demo"), dir_.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

db::ConnectionParams DemoShopCopy::Database() const {
  db::ConnectionParams params;
  params.database = File("BD.FDB");
  return params;
}

int DemoShopCopy::SefazPort() { return Shared().port; }

DemoSefaz::DemoSefaz(const std::string& shop, int port) {
  const sefaz_standin::Scenario scenario =
      sefaz_standin::ReadScenario(util::ReadTextFile(util::JoinPath(shop, "SEFAZ/cenario.txt")));
  sefaz_standin::SefazOptions options;
  options.trustedCaPem = Certificate(shop, "ca.pem");
  options.dataFolder = util::JoinPath(shop, "SEFAZ");
  scenario.ApplyTo(options);
  sefaz_ = std::make_unique<sefaz_standin::Sefaz>(options);
  scenario.ApplyTo(*sefaz_);
  sefaz_standin::ServerOptions server;
  server.certificatePem = Certificate(shop, "sefaz.pem");
  server.privateKeyPem = Certificate(shop, "sefaz.key");
  server.clientCaPem = options.trustedCaPem;
  server.port = port;
  server_ = std::make_unique<sefaz_standin::SefazServer>(server);
  // Services are mounted before Start so that the first request already finds its handler.
  sefaz_->Mount(*server_);
  server_->Start();
}

DemoSefaz::~DemoSefaz() { server_->Stop(); }

double DemoSefaz::MeanHandlingMicroseconds() const {
  const auto requests = server_->Requests();
  if (requests.empty()) return 0;
  std::chrono::microseconds total{0};
  for (const auto& request : requests) total += request.handlingTime;
  // Converting before dividing keeps the fraction: requests of 100 and 101 microseconds give
  // 100.5.
  return static_cast<double>(total.count()) / static_cast<double>(requests.size());
}

}  // namespace demo_test
