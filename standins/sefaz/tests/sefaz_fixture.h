#pragma once
// The stand-in SEFAZ's services on a running TLS server, reached by a client holding the
// test e-CNPJ.
#include <gtest/gtest.h>

#include <memory>

#include "dfe/tests/sefaz_test_server.h"
#include "standins/sefaz/tests/sefaz_requests.h"

namespace sefaz_test {

inline std::unique_ptr<sefaz_standin::SefazServer> StartMounted(sefaz_standin::Sefaz& sefaz) {
  auto server = dfe_test::StartServer();
  sefaz.Mount(*server);
  return server;
}

class SefazFixture : public ::testing::Test {
 protected:
  // The document authorised under `fields`; fails the test when it is not.
  std::string Authorise(const DocumentFields& fields, std::string* nProt = nullptr) {
    const ServiceAnswer answer = client.Call(sefaz_standin::service::kAuthorisation, EnviNFe({SignedDocument(fields)}));
    EXPECT_EQ(answer.Status("protNFe/infProt/cStat"), 100) << answer.body;
    if (nProt) *nProt = answer.Text("protNFe/infProt/nProt");
    return AccessKey(fields);
  }

  std::unique_ptr<sefaz_standin::Sefaz> sefaz = dfe_test::MakeSefaz();
  std::unique_ptr<sefaz_standin::SefazServer> server = StartMounted(*sefaz);
  SefazClient client{server->Url("")};
};

}  // namespace sefaz_test
