// The status, consult, voiding, register, CSC administration and distribution services
// over TLS: a good request of each and the refusals SEFAZ gives.
#include <gtest/gtest.h>

#include "dfe/base/byte_encoding.h"
#include "standins/sefaz/gzip.h"
#include "standins/sefaz/tests/sefaz_fixture.h"
#include "testsupport/temp_dir.h"
#include "util/ini_file.h"

namespace sefaz_test {
namespace {

using ServicesTest = SefazFixture;

TEST_F(ServicesTest, TheStatusServiceAnswers107UnlessRefusedOrOutOfService) {
  const ServiceAnswer running = client.Call(service::kStatus, ConsStatServ());
  EXPECT_EQ(running.Status(), 107);
  EXPECT_EQ(running.Motive(), "Serviço em Operação");
  EXPECT_EQ(running.Text("tMed"), "1");
  // Check returns the schema error, so nullopt means that the answer conforms.
  EXPECT_EQ(Schemas().Check(running.Root(), "retConsStatServ_v4.00.xsd"), std::nullopt);
  // The server's own log of requests names the service and the status it answered.
  EXPECT_EQ(server->Requests().back().outcome, "NfeStatusServico 107");

  struct Case {
    const char* name;
    std::string message;
    int outage;  // a scripted status, 0 for none
    int cStat;
    const char* motive;
  };
  // The first three requests are wrong in themselves. The last two are good ones, refused because
  // of the outage scripted just before they are sent.
  const Case cases[] = {
      {"production", ConsStatServ(1), 0, 252, "Rejeição: Ambiente informado diverge do Ambiente de recebimento"},
      {"another state", ConsStatServ(2, 41), 0, 226, "Rejeição: Código da UF do Emitente diverge da UF autorizadora"},
      {"schema", Replaced(ConsStatServ(), "STATUS", "ESTADO"), 0, 215, "Rejeição: Falha no schema XML"},
      {"stopped for a while", ConsStatServ(), 108, 108, "Serviço Paralisado Momentaneamente (curto prazo)"},
      {"stopped", ConsStatServ(), 109, 109, "Serviço Paralisado sem Previsão"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.outage) {
      Script outage;
      outage.what = Scripted::OutOfService;
      outage.cStat = c.outage;
      outage.service = std::string(service::kStatus);
      // The script serves one request and is then spent, so the outage of one case does not reach
      // the next.
      outage.times = 1;
      sefaz->AddScript(outage);
    }
    const ServiceAnswer answer = client.Call(service::kStatus, c.message);
    EXPECT_EQ(answer.Status(), c.cStat);
    EXPECT_EQ(answer.Motive(), c.motive);
  }
}

TEST_F(ServicesTest, TheTestAddressTableSendsEachServiceToTheStandIn) {
  testsupport::TempDir folder;
  const util::IniFile table(dfe_test::WriteServicesTable(folder, *server));
  // The rewritten table redirects addresses but must leave the WSDL entries alone: they are
  // namespaces, and a changed one would no longer match the service.
  EXPECT_EQ(table.ReadString("WSDL_V4", "NfeStatusServico_4.00"), WsdlOf(service::kStatus)) << "namespaces kept";
  struct Case {
    const char* section;
    const char* key;
    std::string_view service;
    std::string message;
    int cStat;
  };
  // The second case asks for a key nobody authorised. Its 217 is the consult service's own answer,
  // which is enough to show that the request arrived there.
  for (const Case& c : {Case{"NFCe_SP_H", "NfeStatusServico_4.00", service::kStatus, ConsStatServ(), 107},
                        Case{"NFe_SVRS_H", "NfeConsultaProtocolo_4.00", service::kConsult,
                             ConsSitNFe(AccessKey(DocumentFields{})), 217}}) {
    SCOPED_TRACE(c.key);
    const std::string url = table.ReadString(c.section, c.key);
    // Stops the test at an address outside the local server, so that no request leaves for another
    // host.
    ASSERT_TRUE(url.starts_with(server->Url("/"))) << url;
    // The engine is driven directly, since SefazClient::Call would take the path from the
    // checkout's own table and not from the one under test. The URL and the action must therefore
    // be set by hand.
    client.Engine().SetURL(url);
    client.Engine().Settings().SOAPAction = ActionOf(c.service);
    std::string body;
    client.Engine().Execute(Envelope(c.service, c.message), body);
    EXPECT_NE(body.find("<cStat>" + std::to_string(c.cStat) + "</cStat>"), std::string::npos) << body;
  }
}

TEST_F(ServicesTest, TheConsultAnswersTheProtocolOfAKnownKeyOnly) {
  std::string nProt;
  const std::string key = Authorise(DocumentFields{}, &nProt);
  const ServiceAnswer known = client.Call(service::kConsult, ConsSitNFe(key));
  EXPECT_EQ(known.Status(), 100);
  EXPECT_EQ(known.Text("chNFe"), key);
  EXPECT_EQ(known.Text("protNFe/infProt/nProt"), nProt);
  EXPECT_EQ(Schemas().Check(known.Root(), "retConsSitNFe_v4.00.xsd"), std::nullopt);

  DocumentFields other;
  other.nNF = 2;
  DocumentFields otherState;
  otherState.cUF = 41;
  struct Case {
    std::string message;
    int cStat;
  };
  // The second key is the authorised one with its last digit raised by one, modulo 10 so that a 9
  // wraps to 0; 5 becomes 6. The key of the other state has a correct digit, so it gets as far as
  // the check of the state. The fourth case asks for a good key in the production environment, and
  // the last breaks the schema.
  for (const Case& c : {Case{ConsSitNFe(AccessKey(other)), 217},
                        Case{ConsSitNFe(key.substr(0, 43) + char('0' + (key[43] - '0' + 1) % 10)), 236},
                        Case{ConsSitNFe(AccessKey(otherState)), 249}, Case{ConsSitNFe(key, 1), 252},
                        Case{Replaced(ConsSitNFe(key), "CONSULTAR", "CONSULTA"), 215}}) {
    SCOPED_TRACE(c.message);
    const ServiceAnswer answer = client.Call(service::kConsult, c.message);
    EXPECT_EQ(answer.Status(), c.cStat);
    // A refused consult must not carry a protocol, even when the key in it is known.
    EXPECT_EQ(answer.Text("protNFe"), "");
  }
}

TEST_F(ServicesTest, AVoidedRangeIsKeptAndEachRangeRuleRefusesWhatBreaksIt) {
  // The braces fill the first two fields in declaration order, first and last, so this voids 5 to
  // 8.
  const ServiceAnswer voided = client.Call(service::kVoiding, SignedVoiding({5, 8}));
  EXPECT_EQ(voided.Status("infInut/cStat"), 102) << voided.body;
  EXPECT_EQ(voided.Motive("infInut/xMotivo"), "Inutilização de número homologado");
  const std::string nProt = voided.Text("infInut/nProt");
  EXPECT_EQ(nProt.size(), 15u);
  EXPECT_EQ(voided.Text("infInut/nNFIni"), "5");
  EXPECT_EQ(Schemas().Check(voided.Root(), "retInutNFe_v4.00.xsd"), std::nullopt);

  // The same range again is refused as a repetition, with a status of its own, and not as an
  // overlap.
  const ServiceAnswer repeated = client.Call(service::kVoiding, SignedVoiding({5, 8}));
  EXPECT_EQ(repeated.Status("infInut/cStat"), 563);
  EXPECT_EQ(repeated.Text("infInut/nProt"), nProt) << "answered with the first voiding's protocol";

  // Number 20 is authorised first, so that a range around it can be refused as used.
  DocumentFields used;
  used.nNF = 20;
  Authorise(used);
  // This request is signed by the default signer like the others, so its CNPJ differs from the one
  // in the certificate.
  VoidingFields otherCnpj{30, 30};
  otherCnpj.cnpj = "99888777000161";
  struct Case {
    const char* name;
    std::string request;
    int cStat;
  };
  // Each request breaks one rule: 8 to 9 shares number 8 with the voided range, 19 to 21 encloses
  // the used 20, and 100 to 10100 counts both ends, so it has 10001 numbers. The later cases use
  // number 30, free of both earlier ranges, so that their own fault decides the status. The last
  // one replaces words inside the signed element, which keeps the form valid but no longer matches
  // the digest.
  const Case cases[] = {
      {"overlapping the voided range", SignedVoiding({8, 9}), 256},
      {"holding a used number", SignedVoiding({19, 21}), 241},
      {"backwards", SignedVoiding({12, 11}), 224},
      {"more than 10000 numbers", SignedVoiding({100, 10100}), 201},
      {"future year",
       [] {
         VoidingFields s{30, 30};
         s.year = 99;
         return SignedVoiding(s);
       }(),
       453},
      {"year before 2006",
       [] {
         VoidingFields s{30, 30};
         s.year = 5;
         return SignedVoiding(s);
       }(),
       454},
      {"another issuer's", SignedVoiding(otherCnpj), 213},
      {"changed after signing", Replaced(SignedVoiding({30, 30}), "falha do sistema", "falha do caixa"), 297},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(client.Call(service::kVoiding, c.request).Status("infInut/cStat"), c.cStat);
  }
  // Number 6 lies inside the voided 5 to 8, so a document that is otherwise good must be refused.
  DocumentFields voidedNumber;
  voidedNumber.nNF = 6;
  const ServiceAnswer refused = client.Call(service::kAuthorisation, EnviNFe({SignedDocument(voidedNumber)}));
  EXPECT_EQ(refused.Status("protNFe/infProt/cStat"), 206);
}

TEST_F(ServicesTest, TheRegisterFindsTheTaxpayersItWasGiven) {
  sefaz->RegisterTaxpayer({"SP", "11222333000181", "", "111111111111", "EMPRESA TESTE LTDA"});
  // The register is looked up in section NFe_SVRS_H of the checkout's table, not in the default
  // section of Call.
  const ServiceAnswer found =
      client.Call(service::kRegister, ConsCad("SP", "<CNPJ>11222333000181</CNPJ>"), "NFe_SVRS_H");
  EXPECT_EQ(found.Status("infCons/cStat"), 111) << found.body;
  EXPECT_EQ(found.Text("infCons/infCad/xNome"), "EMPRESA TESTE LTDA");
  EXPECT_EQ(found.Text("infCons/infCad/IE"), "111111111111");
  EXPECT_EQ(Schemas().Check(found.Root(), "retConsCad_v2.00.xsd"), std::nullopt);
  // The same taxpayer has to be found by its state registration too.
  EXPECT_EQ(
      client.Call(service::kRegister, ConsCad("SP", "<IE>111111111111</IE>"), "NFe_SVRS_H").Status("infCons/cStat"),
      111);

  struct Case {
    std::string message;
    int cStat;
  };
  // An unknown taxpayer gets a different status for each kind of identifier: 259 for a CNPJ, 261
  // for an IE and 264 for a CPF. The fourth case asks SP's taxpayer of another state, and the last
  // names no identifier at all.
  for (const Case& c :
       {Case{ConsCad("SP", "<CNPJ>99888777000161</CNPJ>"), 259}, Case{ConsCad("SP", "<IE>222222222222</IE>"), 261},
        Case{ConsCad("SP", "<CPF>52998224725</CPF>"), 264}, Case{ConsCad("PR", "<CNPJ>11222333000181</CNPJ>"), 265},
        Case{ConsCad("SP", ""), 215}}) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(client.Call(service::kRegister, c.message, "NFe_SVRS_H").Status("infCons/cStat"), c.cStat);
  }
}

TEST_F(ServicesTest, CscsAreListedMadeAndRevokedAndTheQrCheckFollowsThem) {
  const std::string base = "11222333";
  // The operations used here are 1 to list, 2 to make and 3 to revoke. The code listed at the
  // start is the one that DocumentFields uses by default.
  const ServiceAnswer listed = client.Call(service::kCsc, AdmCscNFCe(1, base), "NFCe_AM_H");
  EXPECT_EQ(listed.Status(), 150) << listed.body;
  EXPECT_EQ(listed.Text("dadosCsc/idCsc"), "000001");
  EXPECT_EQ(listed.Text("dadosCsc/codigoCsc"), dfe_test::kCsc);

  const ServiceAnswer made = client.Call(service::kCsc, AdmCscNFCe(2, base), "NFCe_AM_H");
  EXPECT_EQ(made.Status(), 151);
  EXPECT_EQ(made.Text("dadosCsc/idCsc"), "000002");
  const std::string code = made.Text("dadosCsc/codigoCsc");
  EXPECT_EQ(code.size(), 36u);
  // A document whose QR code is hashed with the new code must be authorised, which shows that the
  // check uses the codes made at run time.
  DocumentFields withNewCsc;
  withNewCsc.idCsc = 2;
  withNewCsc.csc = code;
  Authorise(withNewCsc);

  // The identifier has six digits in this message, whereas the QR code carries it as a plain 2.
  const std::string dados = "<dadosCsc><idCsc>000002</idCsc><codigoCsc>" + code + "</codigoCsc></dadosCsc>";
  EXPECT_EQ(client.Call(service::kCsc, AdmCscNFCe(3, base, dados), "NFCe_AM_H").Status(), 152);
  // A new number is needed: with the old one the document would repeat an authorised key, and the
  // refusal would not prove that the code was revoked.
  withNewCsc.nNF = 2;
  EXPECT_EQ(client.Call(service::kAuthorisation, EnviNFe({SignedDocument(withNewCsc)})).Status("protNFe/infProt/cStat"),
            463);

  struct Case {
    const char* name;
    std::string message;
    int cStat;
  };
  // The first case depends on the revocation above and must come after it. The unknown identifier
  // 000009 is told apart from a revoked one, 462 against 463. The remaining cases are another
  // company's CNPJ base and messages that break the layout, among them a base of seven digits
  // where eight are due.
  const Case cases[] = {
      {"revoked again", AdmCscNFCe(3, base, dados), 463},
      {"revoking an unknown one",
       AdmCscNFCe(3, base, "<dadosCsc><idCsc>000009</idCsc><codigoCsc>" + code + "</codigoCsc></dadosCsc>"), 462},
      {"another company", AdmCscNFCe(1, "99888777"), 593},
      {"revoking without dadosCsc", AdmCscNFCe(3, base), 215},
      {"dadosCsc when listing", AdmCscNFCe(1, base, dados), 215},
      {"short CNPJ base", AdmCscNFCe(1, "1122233"), 215},
      {"unknown operation", AdmCscNFCe(4, base), 215},
      {"another version", Replaced(AdmCscNFCe(1, base), "versao=\"1.00\"", "versao=\"2.00\""), 215},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ServiceAnswer answer = client.Call(service::kCsc, c.message, "NFCe_AM_H");
    EXPECT_EQ(answer.Status(), c.cStat) << answer.body;
    // A refusal must not hand out a code.
    EXPECT_EQ(answer.Text("dadosCsc"), "");
  }
}

// The documents of a distribution answer, unpacked.
std::vector<std::pair<std::string, std::string>> Unpacked(const ServiceAnswer& answer) {
  // Each pair holds the schema name from the docZip attribute and the XML it announces, in the
  // order of the answer.
  std::vector<std::pair<std::string, std::string>> documents;
  for (const xmlNode* zip : xml::Children(xml::Child(answer.Root(), "loteDistDFeInt"), "docZip")) {
    // The content is gzip inside Base64, so the Base64 comes off first. The limit of 1 << 20
    // bytes, 1 MiB, bounds the unpacked size. A document that fails to unpack marks the test as
    // failed and enters the list as an empty string, so the count still agrees with the answer.
    const auto text = sefaz_standin::GzipDecompress(dfe::DecodificarBase64(xml::Text(zip)), 1 << 20);
    EXPECT_TRUE(text);
    documents.emplace_back(xml::Attribute(zip, "schema"), text.value_or(""));
  }
  return documents;
}

TEST_F(ServicesTest, TheDistributionHandsARecipientItsDocumentsAndEvents) {
  // Another establishment of the certificate's company: the first eight digits, 11222333, are the
  // same. The query for 99888777000161 below, with a different base, is refused with 593.
  const std::string recipient = "11222333000262";
  DocumentFields fields;
  fields.recipient = recipient;
  std::string nProt;
  const std::string key = Authorise(fields, &nProt);
  // This document names no recipient, so it must appear in none of the answers; the count of one
  // summary below relies on it.
  DocumentFields notForIt;
  notForIt.nNF = 2;
  Authorise(notForIt);

  // Starting from zero asks for whatever the recipient has. NSUs are sent with 15 digits.
  const ServiceAnswer first = client.Call(
      service::kDistribution, DistDFeInt(recipient, "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"), "NFe_AN_H");
  EXPECT_EQ(first.Status(), 138) << first.body;
  EXPECT_EQ(Schemas().Check(first.Root(), "retDistDFeInt_v1.01.xsd"), std::nullopt);
  const auto summaries = Unpacked(first);
  // An ASSERT, since the next lines index the first element and must not run on an empty list.
  ASSERT_EQ(summaries.size(), 1u);
  EXPECT_EQ(summaries[0].first, "resNFe_v1.01.xsd");
  const auto summary = xml::Parse(summaries[0].second);
  EXPECT_EQ(Schemas().Check(xmlDocGetRootElement(summary.get()), "resNFe_v1.01.xsd"), std::nullopt);
  EXPECT_EQ(xml::TextAt(xmlDocGetRootElement(summary.get()), "chNFe"), key);
  EXPECT_EQ(xml::TextAt(xmlDocGetRootElement(summary.get()), "cSitNFe"), "1");

  // The cancellation creates the event that the next query is to find. Its own answer is not
  // checked here; were it refused, the count of events below would fail.
  client.Call(service::kEvents, EnvEvento({SignedEvent(Cancellation(key, nProt))}));
  // Continues from the ultNSU of the first answer, so the summary already handed over does not
  // come again and the event stands alone.
  const ServiceAnswer next = client.Call(
      service::kDistribution, DistDFeInt(recipient, "<distNSU><ultNSU>" + first.Text("ultNSU") + "</ultNSU></distNSU>"),
      "NFe_AN_H");
  const auto events = Unpacked(next);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].first, "resEvento_v1.01.xsd");
  const auto event = xml::Parse(events[0].second);
  EXPECT_EQ(Schemas().Check(xmlDocGetRootElement(event.get()), "resEvento_v1.01.xsd"), std::nullopt);
  EXPECT_EQ(xml::TextAt(xmlDocGetRootElement(event.get()), "tpEvento"), "110111");

  // Once the last event has been read nothing is left, and the equal ultNSU and maxNSU tell the
  // client that it has caught up.
  const ServiceAnswer nothingNew =
      client.Call(service::kDistribution,
                  DistDFeInt(recipient, "<distNSU><ultNSU>" + next.Text("ultNSU") + "</ultNSU></distNSU>"), "NFe_AN_H");
  EXPECT_EQ(nothingNew.Status(), 137);
  EXPECT_EQ(nothingNew.Text("ultNSU"), nothingNew.Text("maxNSU"));

  // Asking by key returns the whole document with its protocol, procNFe, where the query by NSU
  // gave a summary.
  const ServiceAnswer whole = client.Call(
      service::kDistribution, DistDFeInt(recipient, "<consChNFe><chNFe>" + key + "</chNFe></consChNFe>"), "NFe_AN_H");
  const auto documents = Unpacked(whole);
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0].first, "procNFe_v4.00.xsd");
  const auto nfeProc = xml::Parse(documents[0].second);
  EXPECT_EQ(Schemas().Check(xmlDocGetRootElement(nfeProc.get()), "procNFe_v4.00.xsd"), std::nullopt);

  struct Case {
    std::string message;
    int cStat;
  };
  // In turn: a document not meant for this recipient, reported as nothing found; an NSU beyond the
  // highest one given out; another company's CNPJ; and an NSU of one digit, which the schema
  // refuses.
  for (const Case& c :
       {Case{DistDFeInt(recipient, "<consChNFe><chNFe>" + AccessKey(notForIt) + "</chNFe></consChNFe>"), 137},
        Case{DistDFeInt(recipient, "<distNSU><ultNSU>000000000000999</ultNSU></distNSU>"), 589},
        Case{DistDFeInt("99888777000161", "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"), 593},
        Case{DistDFeInt(recipient, "<distNSU><ultNSU>1</ultNSU></distNSU>"), 215}}) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(client.Call(service::kDistribution, c.message, "NFe_AN_H").Status(), c.cStat);
  }
}

}  // namespace
}  // namespace sefaz_test
