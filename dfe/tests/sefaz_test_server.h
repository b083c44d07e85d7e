#pragma once
// The stand-in SEFAZ as the transport tests use it: the shared test CA signs the server
// certificate and the client certificates; a second CA ("foreign") signs certificates
// nobody here trusts.
#include <chrono>
#include <memory>
#include <string>

#include "standins/sefaz/sefaz.h"
#include "standins/sefaz/sefaz_server.h"
#include "testsupport/temp_dir.h"
#include "testsupport/test_certificates.h"

namespace dfe_test {

// A SOAP 1.2 status request, as the transport tests post it.
inline const std::string kStatusEnvelope =
    "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><consStatServ/>"
    "</soap12:Body></soap12:Envelope>";

struct ForeignCertificates {
  testsupport::TestCertificateAuthority ca{"AC ESTRANHA"};
  testsupport::TestCertificate server;         // localhost / 127.0.0.1, signed by the foreign CA
  testsupport::TestCertificate client;         // e-CNPJ signed by the foreign CA
  testsupport::TestCertificate wrongName;      // signed by the test CA for another host name
  testsupport::TestCertificate expiredServer;  // signed by the test CA, validity over
  static const ForeignCertificates& Shared();
};

const testsupport::TestCertificates& Certs();

// A running stand-in with the given server certificate, accepting clients of the test CA.
std::unique_ptr<sefaz_standin::SefazServer> StartServer(
    const testsupport::TestCertificate& serverCertificate = Certs().server);

// The server counts a refused handshake only after its alert is on the way, so the
// client may learn of the refusal first: this waits (up to two seconds) for the count.
int RefusedHandshakesReaching(const sefaz_standin::SefazServer& server, int count);

// The test CA certificate written as a PEM bundle in `folder`; returns its path.
std::string WriteCaBundle(const testsupport::TempDir& folder);

// The CSC the stand-in knows for the test CNPJ's base, under identifier 1.
inline constexpr const char* kCsc = "ABCDEF0123456789ABCDEF0123456789ABCD";
inline constexpr int kIdCsc = 1;

// The stand-in's services as the tax service, with `options` (its data folder, deadlines
// and the rest): documents and events signed by certificates of the test CA are
// accepted, and the CSC above is registered. Mount it on a server that it outlives
// (declare it before the server).
std::unique_ptr<sefaz_standin::Sefaz> MakeSefaz(sefaz_standin::SefazOptions options = {});

// The checkout's address table with every address moved onto `server`, written in
// `folder`; returns its path.
std::string WriteServicesTable(const testsupport::TempDir& folder, const sefaz_standin::SefazServer& server);

}  // namespace dfe_test
