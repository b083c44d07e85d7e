#include "dfe/tests/sefaz_test_server.h"

#include <regex>
#include <thread>

#include "dfe/recursos_embutidos.h"
#include "util/files.h"

namespace dfe_test {
namespace {

// An empty `ip` leaves the address list out, so a request for "sefaz.example" covers neither
// localhost nor 127.0.0.1.
testsupport::CertificateRequest ServerRequest(const std::string& name, const std::string& ip) {
  testsupport::CertificateRequest request;
  request.subject = {{"C", "BR"}, {"O", "SEFAZ TESTE"}, {"CN", name}};
  request.dnsNames = {name};
  if (!ip.empty()) request.ipAddresses = {ip};
  request.serverAuth = true;
  request.clientAuth = false;
  return request;
}

ForeignCertificates Make() {
  testsupport::TestCertificateAuthority foreign("AC ESTRANHA");
  testsupport::CertificateRequest client;
  client.subject = testsupport::IcpBrasilSubject("INTRUSA LTDA", "11222333000181");
  testsupport::CertificateRequest expired = ServerRequest("localhost", "127.0.0.1");
  // The validity runs from three days ago (-259200 seconds) to one day ago (-86400).
  expired.notBeforeSeconds = -3 * 86400;
  expired.notAfterSeconds = -86400;
  const auto& ca = Certs().ca;
  // The values follow the field order of ForeignCertificates. The last four share one type, so a
  // swap would still compile.
  return ForeignCertificates{foreign, foreign.Issue(ServerRequest("localhost", "127.0.0.1")), foreign.Issue(client),
                             ca.Issue(ServerRequest("sefaz.example", "")), ca.Issue(expired)};
}

}  // namespace

const ForeignCertificates& ForeignCertificates::Shared() {
  static const ForeignCertificates certificates = Make();
  return certificates;
}

const testsupport::TestCertificates& Certs() { return testsupport::TestCertificates::Shared(); }

std::unique_ptr<sefaz_standin::SefazServer> StartServer(const testsupport::TestCertificate& serverCertificate) {
  sefaz_standin::ServerOptions options;
  options.certificatePem = serverCertificate.CertPem();
  options.privateKeyPem = serverCertificate.KeyPem();
  options.clientCaPem = Certs().ca.Certificate().CertPem();
  auto server = std::make_unique<sefaz_standin::SefazServer>(options);
  server->Start();
  return server;
}

// After the deadline the count is returned as it stands, perhaps below `count`, so the caller
// still has to compare it.
int RefusedHandshakesReaching(const sefaz_standin::SefazServer& server, int count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (server.RefusedHandshakes() < count && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return server.RefusedHandshakes();
}

std::string WriteCaBundle(const testsupport::TempDir& folder) {
  const std::string path = folder.File("ca-bundle.pem");
  util::WriteFileAtomic(path, Certs().ca.Certificate().CertPem());
  return path;
}

std::unique_ptr<sefaz_standin::Sefaz> MakeSefaz(sefaz_standin::SefazOptions options) {
  // Replaces any CA the caller put in the options; being a copy, the caller's own object stays
  // unchanged.
  options.trustedCaPem = Certs().ca.Certificate().CertPem();
  auto sefaz = std::make_unique<sefaz_standin::Sefaz>(options);
  // The CSC is registered under the first eight digits: 11222333000181 would give 11222333.
  sefaz->RegisterCsc(std::string(testsupport::TestCertificates::kCnpj).substr(0, 8), kIdCsc, kCsc);
  return sefaz;
}

std::string WriteServicesTable(const testsupport::TempDir& folder, const sefaz_standin::SefazServer& server) {
  // Every host but the portal's, whose addresses name the WSDL namespaces and actions.
  static const std::regex kHost("https?://(?!www\\.portalfiscal\\.inf\\.br)[^/\\s]+");
  const std::string table(dfe::RecursoEmbutido("ZOViNFeServicos"));
  const std::string path = folder.File("ZOViNFeServicos.ini");
  // The match ends before the first slash after the host, so each service keeps its own path on
  // the test server.
  util::WriteFileAtomic(path, std::regex_replace(table, kHost, server.Url("")));
  return path;
}

}  // namespace dfe_test
