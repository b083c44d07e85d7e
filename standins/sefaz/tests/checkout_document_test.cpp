// An NFC-e as the checkout writes it (its NF-e writer) and signs it (its signer), sent to
// the stand-in: the key's check digit is judged by the stand-in's own routine, so a digit
// the checkout got wrong is refused, not passed on.
#include <gtest/gtest.h>

#include "nfe/model/nfe_writer.h"
#include "nfe/model/tests/fixtures/nfe_writer_documents.h"
#include "standins/sefaz/tests/sefaz_fixture.h"
#include "util/xml_text.h"

namespace sefaz_test {
namespace {

// The writer's NFC-e with its key's check digit replaced by `digit` where the key stands
// (the Id, the cDV and the QR code), signed afterwards, so only the digit can be wrong.
std::string WrittenAndSigned(pcn::TNFe nfe, char digit) {
  pcn::TNFeW writer(nfe);
  writer.GerarXml();
  const std::string key = nfe.infNFe.ID.substr(3);
  const std::string planted = key.substr(0, 43) + digit;
  nfe.infNFeSupl.qrCode = QrCode(planted, DocumentFields{});
  nfe.infNFeSupl.urlChave = kConsultUrl;
  writer.GerarXml();
  std::string xml = Replaced(writer.Gerador.ArquivoFormatoXML, "Id=\"NFe" + key, "Id=\"NFe" + planted);
  xml = Replaced(xml, "<cDV>" + key.substr(43) + "</cDV>", "<cDV>" + std::string(1, digit) + "</cDV>");
  return util::RetirarDeclaracaoXML(DefaultSigner().Assinar(xml, "NFe", "infNFe"), true);
}

using CheckoutDocumentTest = SefazFixture;

TEST_F(CheckoutDocumentTest, AKeyWithAWrongCheckDigitIsRefused) {
  const pcn::TNFe nfe = pcn::testes::NFCeComCPF();
  pcn::TNFe written = nfe;
  pcn::TNFeW(written).GerarXml();
  const char digit = written.infNFe.ID.back();
  struct Case {
    const char* name;
    char digit;
    int cStat;
  };
  const Case cases[] = {
      {"the writer's digit", digit, 100},
      {"one more", char('0' + (digit - '0' + 1) % 10), 236},
      {"one less", char('0' + (digit - '0' + 9) % 10), 236},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ServiceAnswer answer = client.Call(service::kAuthorisation, EnviNFe({WrittenAndSigned(nfe, c.digit)}));
    EXPECT_EQ(answer.Status(), 104) << answer.body;
    EXPECT_EQ(answer.Status("protNFe/infProt/cStat"), c.cStat);
  }
}

}  // namespace
}  // namespace sefaz_test
