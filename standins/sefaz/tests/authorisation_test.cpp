// The authorisation service and its receipts, over TLS with the test e-CNPJ: documents
// signed by the checkout's signer are authorised with their own digest, and each check
// SEFAZ makes refuses a document that fails it.
#include <gtest/gtest.h>

#include "dfe/base/byte_encoding.h"
#include "standins/sefaz/gzip.h"
#include "standins/sefaz/tests/sefaz_fixture.h"
#include "util/strings.h"

namespace sefaz_test {
namespace {

// Reads the digest straight from the signed document, so the expected value does not come from the
// service under test.
std::string DigestOf(const std::string& document) {
  const auto doc = sefaz_standin::xml::Parse(document);
  return sefaz_standin::xml::TextAt(xmlDocGetRootElement(doc.get()), "Signature/SignedInfo/Reference/DigestValue");
}

class AuthorisationTest : public SefazFixture {
 protected:
  // Returns the answer to the whole batch; the result of a single document is inside it, under
  // protNFe/infProt.
  ServiceAnswer Send(const std::vector<std::string>& documents, bool synchronous = true) {
    return client.Call(service::kAuthorisation, EnviNFe(documents, synchronous));
  }
};

TEST_F(AuthorisationTest, ASynchronousBatchIsAuthorisedWithTheDocumentsOwnDigest) {
  const DocumentFields fields;
  const std::string document = SignedDocument(fields);
  const ServiceAnswer answer = Send({document});

  // Two levels of status: 104 says the batch was processed, 100 below says its document was
  // authorised.
  EXPECT_EQ(answer.Status(), 104) << answer.body;
  EXPECT_EQ(answer.Motive(), "Lote processado");
  EXPECT_EQ(answer.Status("protNFe/infProt/cStat"), 100);
  EXPECT_EQ(answer.Motive("protNFe/infProt/xMotivo"), "Autorizado o uso da NF-e");
  EXPECT_EQ(answer.Text("protNFe/infProt/chNFe"), AccessKey(fields));
  EXPECT_EQ(answer.Text("protNFe/infProt/digVal"), DigestOf(document));
  const std::string nProt = answer.Text("protNFe/infProt/nProt");
  EXPECT_EQ(nProt.size(), 15u);
  EXPECT_TRUE(nProt.starts_with("135")) << nProt;
  EXPECT_EQ(Schemas().Check(answer.Root(), "retEnviNFe_v4.00.xsd"), std::nullopt);

  const auto recorded = sefaz->Document(AccessKey(fields));
  ASSERT_TRUE(recorded);
  EXPECT_EQ(recorded->nProt, nProt);
  // Looks for the first 200 characters from <infNFe on in the record, to show that the document is
  // kept as it was sent.
  EXPECT_NE(recorded->xml.find(document.substr(document.find("<infNFe"), 200)), std::string::npos);
  const sefaz_standin::Request request = server->Requests().back();
  // The outcome names the service, then the status of the batch, then that of the document.
  EXPECT_EQ(request.outcome, "NfeAutorizacao 104 100");
  EXPECT_GT(request.handlingTime.count(), 0);
}

// Every case starts from one good document and spoils one thing, so the status shows which check
// caught it. The good document is sent last.
TEST_F(AuthorisationTest, EachCheckOfADocumentRefusesWhatFailsIt) {
  const DocumentFields base;
  const std::string key = AccessKey(base);
  const std::string good = SignedDocument(base);
  // The 13 is the length of "</infNFeSupl>", so that the cut includes the closing tag.
  const std::string supplement =
      good.substr(good.find("<infNFeSupl>"), good.find("</infNFeSupl>") + 13 - good.find("<infNFeSupl>"));
  // Position 43 is the last of the key's 44 digits. Adding 1 modulo 10 gives a digit that surely
  // differs: 4 becomes 5, and 9 becomes 0.
  const char wrongDigit = char('0' + (key[43] - '0' + 1) % 10);
  const auto& certificates = dfe_test::Certs();
  // A case either changes the fields and signs the result, or replaces text in a document already
  // signed.
  struct Case {
    const char* name;
    DocumentFields fields;
    const testsupport::TestCertificate* signer;  // nullptr: the test e-CNPJ
    std::string signedDocument;                  // when not empty, sent instead of the fields's
    int cStat;
  };
  // Editing signed content also spoils its digest, so 236 and 502 show that the key is checked
  // before the signature values; only the changed product reaches 297. The QR code stands outside
  // the signed infNFe, so removing or altering it leaves the signature valid and the QR checks get
  // their turn.
  const Case cases[] = {
      {"environment", With(base, [](DocumentFields& s) { s.tpAmb = 1; }), nullptr, {}, 252},
      {"state", With(base, [](DocumentFields& s) { s.cUF = 41; }), nullptr, {}, 226},
      {"key check digit", base, nullptr, Replaced(good, "NFe" + key, "NFe" + key.substr(0, 43) + wrongDigit), 236},
      {"key not made of the fields", base, nullptr, Replaced(good, "<nNF>1</nNF>", "<nNF>2</nNF>"), 502},
      {"content changed after signing", base, nullptr, Replaced(good, "PRODUTO 1", "PRODUTO 9"), 297},
      {"signature of another element", base, nullptr, Replaced(good, "URI=\"#NFe" + key, "URI=\"#NFe" + key + "0"),
       298},
      {"expired certificate", base, &certificates.expired, {}, 291},
      {"certificate of another CA", base, &dfe_test::ForeignCertificates::Shared().client, {}, 293},
      {"certificate without CNPJ", base, &certificates.eCpf, {}, 292},
      {"issuer other than the certificate's",
       With(base, [](DocumentFields& s) { s.issuer = "99888777000161"; }),
       nullptr,
       {},
       213},
      {"no QR code", base, nullptr, Replaced(good, supplement, ""), 394},
      {"QR code of another key", base, nullptr, Replaced(good, "?p=" + key, "?p=" + key.substr(0, 40) + "9999"), 397},
      {"QR hash of another CSC", With(base, [](DocumentFields& s) { s.csc = "0000000000000000"; }), nullptr, {}, 464},
      {"unknown CSC identifier", With(base, [](DocumentFields& s) { s.idCsc = 7; }), nullptr, {}, 462},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Altered text goes first, then a special signer, then the default one. Cases with altered
    // text therefore ignore their fields here.
    const std::string document = !c.signedDocument.empty() ? c.signedDocument
                                 : c.signer                ? SignedDocument(c.fields, *Signer(*c.signer))
                                                           : SignedDocument(c.fields);
    const ServiceAnswer answer = Send({document});
    // The batch still counts as processed when its document is refused; the refusal appears only
    // in the protocol, which then has no number.
    EXPECT_EQ(answer.Status(), 104) << answer.body;
    EXPECT_EQ(answer.Status("protNFe/infProt/cStat"), c.cStat) << answer.Motive("protNFe/infProt/xMotivo");
    EXPECT_EQ(answer.Text("protNFe/infProt/nProt"), "");
  }
  EXPECT_FALSE(sefaz->Document(key)) << "a refused document is not recorded";
  // The same key and number are accepted now, so none of the refusals above reserved them.
  EXPECT_EQ(Send({good}).Status("protNFe/infProt/cStat"), 100);
}

TEST_F(AuthorisationTest, ARepeatedKeyOrNumberNamesTheFirstDocumentAndItsReceipt) {
  DocumentFields first;
  const std::string key = Authorise(first);
  // A document sent synchronously has a receipt too, and the duplicate messages below must quote
  // it.
  const std::string nRec = sefaz->Document(key)->nRec;
  ASSERT_EQ(nRec.size(), 15u);

  const ServiceAnswer again = Send({SignedDocument(first)});
  EXPECT_EQ(again.Status("protNFe/infProt/cStat"), 204);
  EXPECT_EQ(again.Motive("protNFe/infProt/xMotivo"), "Duplicidade de NF-e [nRec:" + nRec + "]");

  // The random code is part of the access key, so changing it gives a new key with the same
  // number. That makes the answer 539, which names the first key, where an identical key gives
  // 204.
  DocumentFields sameNumber = first;
  sameNumber.cNF = 87654321;
  const ServiceAnswer reused = Send({SignedDocument(sameNumber)});
  EXPECT_EQ(reused.Status("protNFe/infProt/cStat"), 539);
  EXPECT_EQ(reused.Motive("protNFe/infProt/xMotivo"),
            "Duplicidade de NF-e com diferença na Chave de Acesso [chNFe: " + key + "][nRec:" + nRec + "]");
  // The second key must stay unknown, or a refused duplicate would count as issued.
  EXPECT_FALSE(sefaz->Document(AccessKey(sameNumber)));
}

TEST_F(AuthorisationTest, ScriptedDenialsAreRecordedAsDeniedUse) {
  struct Case {
    int cStat;
    bool byKey;
  };
  // Incremented before use, so the three denials take numbers 11, 12 and 13 and the last document
  // 14. Distinct numbers keep the duplicate checks out of the way.
  int number = 10;
  for (const Case c : {Case{110, true}, Case{301, false}, Case{302, true}}) {
    SCOPED_TRACE(c.cStat);
    DocumentFields fields;
    fields.nNF = ++number;
    Script script;
    script.what = Scripted::Deny;
    script.cStat = c.cStat;
    // One use per script, so it cannot affect the next case. Scripts by key aim at one document,
    // while the one for 301 aims at the service.
    script.times = 1;
    (c.byKey ? script.key = AccessKey(fields) : script.service = std::string(service::kAuthorisation));
    sefaz->AddScript(script);
    const ServiceAnswer answer = Send({SignedDocument(fields)});
    EXPECT_EQ(answer.Status("protNFe/infProt/cStat"), c.cStat);
    EXPECT_EQ(answer.Text("protNFe/infProt/nProt").size(), 15u) << "a denial has its protocol";
    // The denial must also be recorded, so that a later consultation by key gives the same status.
    EXPECT_EQ(client.Call(service::kConsult, ConsSitNFe(AccessKey(fields))).Status(), c.cStat);
  }
  DocumentFields next;
  next.nNF = ++number;
  // Uses a fresh number and expects a plain authorisation, which would fail if a script were still
  // waiting.
  EXPECT_EQ(Send({SignedDocument(next)}).Status("protNFe/infProt/cStat"), 100) << "each script served once";
}

// Faults in the layout are answered for the batch as a whole, with 225 and no protNFe, before any
// document is judged.
TEST_F(AuthorisationTest, ABatchThatBreaksItsSchemaIsRefusedWhole) {
  const std::string document = SignedDocument(DocumentFields{});
  const std::string sha256 = SignedDocument(DocumentFields{}, *Signer(dfe_test::Certs().eCnpj, dgstSHA256));
  // The batches lack the batch number, carry an environment value outside the layout, hold a
  // SHA-256 signature, or are empty. The third gets 225 and not the verifier's 298, because the
  // schema already excludes its algorithm.
  for (const std::string& batch :
       {Replaced(EnviNFe({document}), "<idLote>1</idLote>", ""),
        Replaced(EnviNFe({document}), "<tpAmb>2</tpAmb>", "<tpAmb>7</tpAmb>"), EnviNFe({sha256}), std::string()}) {
    SCOPED_TRACE(batch.substr(0, 80));
    const ServiceAnswer answer = client.Call(service::kAuthorisation, batch);
    EXPECT_EQ(answer.Status(), 225) << answer.body;
    EXPECT_EQ(answer.Motive(), "Rejeição: Falha no Schema XML do lote de NFe");
    EXPECT_EQ(answer.Text("protNFe"), "");
  }
}

// Follows a batch of two from sending to its result: 103 with a receipt, 105 at the first query,
// 104 with the protocols at the second.
TEST_F(AuthorisationTest, AnAsynchronousBatchIsFetchedByItsReceiptOnceProcessed) {
  DocumentFields first, second;
  second.nNF = 2;
  const ServiceAnswer sent = Send({SignedDocument(first), SignedDocument(second)}, false);
  ASSERT_EQ(sent.Status(), 103) << sent.body;
  const std::string nRec = sent.Text("infRec/nRec");
  EXPECT_EQ(nRec.size(), 15u);
  EXPECT_EQ(Schemas().Check(sent.Root(), "retEnviNFe_v4.00.xsd"), std::nullopt);

  // This query is not only a check: the next one finds the batch processed, so the two calls must
  // stay in this order.
  const ServiceAnswer processing = client.Call(service::kReceipt, ConsReciNFe(nRec));
  EXPECT_EQ(processing.Status(), 105);
  EXPECT_EQ(processing.Text("protNFe"), "");
  const ServiceAnswer processed = client.Call(service::kReceipt, ConsReciNFe(nRec));
  EXPECT_EQ(processed.Status(), 104);
  EXPECT_EQ(Schemas().Check(processed.Root(), "retConsReciNFe_v4.00.xsd"), std::nullopt);
  // The protocols come in the order of the documents sent, which the two key comparisons rely on.
  const auto protocols = sefaz_standin::xml::Children(processed.Root(), "protNFe");
  ASSERT_EQ(protocols.size(), 2u);
  EXPECT_EQ(sefaz_standin::xml::TextAt(protocols[0], "infProt/chNFe"), AccessKey(first));
  EXPECT_EQ(sefaz_standin::xml::TextAt(protocols[1], "infProt/chNFe"), AccessKey(second));
  EXPECT_EQ(sefaz_standin::xml::TextAt(protocols[1], "infProt/cStat"), "100");

  EXPECT_EQ(client.Call(service::kReceipt, ConsReciNFe("351000000009999")).Status(), 106);
  // Changes the client's certificate for the rest of the test, so it comes last. The receipt
  // exists, but it belongs to the transmitter that sent the batch.
  client.Engine().SetCertificate(dfe_test::Certs().eCpf.Cert(), dfe_test::Certs().eCpf.Key());
  EXPECT_EQ(client.Call(service::kReceipt, ConsReciNFe(nRec)).Status(), 223) << "another transmitter";
}

TEST_F(AuthorisationTest, ASynchronousBatchOfTwoOrAScriptedReceiptAnswerWithoutProtocol) {
  DocumentFields first, second;
  second.nNF = 2;
  // Synchronous sending takes one document. The first of these two is sent again below and
  // authorised, so this refusal must not have recorded it.
  EXPECT_EQ(Send({SignedDocument(first), SignedDocument(second)}).Status(), 764);

  // Makes the service answer a synchronous request as if it were asynchronous, once, with a
  // receipt in place of the protocol.
  Script byReceipt;
  byReceipt.what = Scripted::ByReceipt;
  byReceipt.times = 1;
  sefaz->AddScript(byReceipt);
  const ServiceAnswer answer = Send({SignedDocument(first)});
  EXPECT_EQ(answer.Status(), 103);
  EXPECT_FALSE(answer.Text("infRec/nRec").empty());
  // The answer shows no result, so the stored document is looked up directly.
  EXPECT_EQ(sefaz->Document(AccessKey(first))->cStat, 100) << "the batch was processed all the same";
}

TEST_F(AuthorisationTest, ACompressedBatchIsReadLikeAPlainOne) {
  // The batch is compressed first and then encoded in Base64, since raw gzip bytes cannot stand in
  // XML.
  const std::string zipped = dfe::CodificarBase64(sefaz_standin::GzipCompress(EnviNFe({SignedDocument({})})));
  // Both tags of the wrapper are renamed, as the element name tells the service that the content
  // is compressed. Post sends this finished envelope in place of a plain message.
  const std::string envelope =
      Replaced(Replaced(Envelope(service::kAuthorisation, zipped), "<nfeDadosMsg ", "<nfeDadosMsgZip "),
               "</nfeDadosMsg>", "</nfeDadosMsgZip>");
  const ServiceAnswer answer = client.Post(service::kAuthorisation, envelope);
  EXPECT_EQ(answer.Status("protNFe/infProt/cStat"), 100) << answer.body;
}

}  // namespace
}  // namespace sefaz_test
