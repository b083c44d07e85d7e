// A sale is authorised only by a protocol that proves it: the answers a hostile or broken
// SEFAZ (or whoever answers at its address) could give, forged by the stand-in, each at F2
// and at start-up. None authorises the sale, prints its DANFCe, saves an nfeProc, gives its
// number back or posts its stock, among them answers any XML reader reads otherwise than a
// scan of their text would (a field nested in a text field, another namespace, a DOCTYPE, two
// protocols, bytes after a NUL, an answer in the SOAP Header or beside the answer, a status
// twice, a blank after the namespace's name); a cancelled document never becomes the sale's
// authorisation; a receipt answer with two protocols for the key authorises nothing; every
// text of an answer shown or logged is cut and every refusal says why; the true answers given
// afterwards settle the sale once.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/nfce/tests/nfce_issue_fixture.h"
#include "dfe/tests/ssl_test_support.h"
#include "nfe/answer_size.h"
#include "nfe/document_digest.h"
#include "nfe/stored_documents.h"
#include "testsupport/fake_timing.h"
#include "testsupport/test_certificates.h"
#include "testsupport/xml_forms.h"
#include "util/files.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace nfce_test {
namespace {

using sefaz_standin::AnswerEdit;

// The answers of one row, forged until the scripts are cleared: the batch answer of the
// authorisation and the consult answer of the key.
struct Forged {
  const char* name;
  std::vector<AnswerEdit> authorisation;
  std::vector<AnswerEdit> consult;
  bool cancelled = false;  // the answers say the document is cancelled
};

// `depth` elements, each inside the one before.
std::string Nested(int depth) {
  std::string nested;
  for (int i = 0; i < depth; ++i) nested += "<a>";
  for (int i = 0; i < depth; ++i) nested += "</a>";
  return nested;
}

// An answer of that root that no reader reads: its status has a point.
std::string Unreadable(const std::string& root) {
  return "<" + root +
         " xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
         "<cStat>1.00</cStat><xMotivo>Ilegivel</xMotivo><cUF>35</cUF></" +
         root + ">";
}

// The envelope's answer moved into its SOAP Header, the Body's result holding `body`.
std::vector<AnswerEdit> InTheHeader(const std::string& body) {
  return {{"<soap:Body>", "<soap:Header>", AnswerEdit::Kind::Envelope},
          {"</soap:Body>", "</soap:Header><soap:Body><nfeResultMsg>" + body + "</nfeResultMsg></soap:Body>",
           AnswerEdit::Kind::Envelope}};
}

// An empty envelope, a NUL (where libxml2 stops reading) and the envelope with its answer in
// the result element named `result`, which the service looks for before nfeResultMsg.
std::vector<AnswerEdit> AfterANul(const std::string& result) {
  const std::string empty =
      "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body/>"
      "</soap:Envelope>";
  return {{"<nfeResultMsg", "<" + result, AnswerEdit::Kind::Envelope},
          {"</nfeResultMsg>", "</" + result + ">", AnswerEdit::Kind::Envelope},
          {"<soap:Envelope", empty + std::string(1, '\0') + "<soap:Envelope", AnswerEdit::Kind::Envelope}};
}

// An unreadable answer of that root in a result element inside another element, before the
// result element.
std::vector<AnswerEdit> BeforeTheResult(const std::string& root) {
  return {{"<soap:Body>", "<soap:Body><x><nfeResultMsg>" + Unreadable(root) + "</nfeResultMsg></x>",
           AnswerEdit::Kind::Envelope}};
}

const std::string kFault =
    "<soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code><soap:Reason><soap:Text "
    "xml:lang=\"pt-BR\">Servico indisponivel</soap:Text></soap:Reason></soap:Fault>";

// Empty elements in a SOAP Header before the Body, more bytes than the largest answer of the
// service of `layout`.
std::vector<AnswerEdit> EmptyElementsInTheHeader(pcn::TLayOut layout) {
  std::string empty;
  while (empty.size() <= nfe::MaxAnswerBytes(layout)) empty += "<a/>";
  return {{"<soap:Body>", "<soap:Header>" + empty + "</soap:Header><soap:Body>", AnswerEdit::Kind::Envelope}};
}

// The answer's reason longer than the largest answer of the service of `layout`.
std::vector<AnswerEdit> LongerReason(pcn::TLayOut layout) {
  return {{"<xMotivo>", "<xMotivo>" + std::string(nfe::MaxAnswerBytes(layout), 'x'), AnswerEdit::Kind::Envelope}};
}

std::vector<Forged> Rows() {
  const auto both = [](const char* name, std::vector<AnswerEdit> edits) { return Forged{name, edits, edits, false}; };
  const std::string otherKey(44, '1');
  return {
      {"status 100 without a protocol",
       {{"cStat", "100"}, {"protNFe", std::nullopt}},
       {{"protNFe", std::nullopt}},
       false},
      {"cancelled, its authorisation inside", {{"cStat", "101"}}, {{"cStat", "101"}}, true},
      both("protocol status 1.00", {{"protNFe/infProt/cStat", "1.00"}}),
      both("protocol status -100", {{"protNFe/infProt/cStat", "-100"}}),
      both("protocol status 0100", {{"protNFe/infProt/cStat", "0100"}}),
      both("protocol status in words", {{"protNFe/infProt/cStat", "Rejeicao 1 0 0"}}),
      {"answer status with a point", {{"cStat", "1.04"}}, {{"cStat", "1.00"}}, false},
      both("protocol key behind a path", {{"protNFe/infProt/chNFe", "../../x{}"}}),
      {"consult answer of another key", {{"protNFe/infProt/chNFe", otherKey}}, {{"chNFe", otherKey}}, false},
      both("protocol without digest", {{"protNFe/infProt/digVal", std::nullopt}}),
      both("protocol of another digest", {{"protNFe/infProt/digVal", "AAAA{}"}}),
      both("production protocol", {{"protNFe/infProt/tpAmb", "1"}}),
      both("protocol with an undeclared entity",
           {{"protNFe/infProt/xMotivo", "Autorizado o uso da NF-e &naoDeclarada;", AnswerEdit::Kind::Markup}}),
      both("protocol nested 200,000 deep", {{"protNFe/infProt/xMotivo", Nested(200000), AnswerEdit::Kind::Markup}}),
      both("a rejection nested in the answer's text field",
           {{"verAplic", "SP<x><cStat>217</cStat></x>", AnswerEdit::Kind::Markup}}),
      both("an answer in another namespace",
           {{"xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "xmlns=\"urn:outro\"", AnswerEdit::Kind::Envelope}}),
      both("a document type declaration before the envelope",
           {{"<soap:Envelope", "<!DOCTYPE soap:Envelope [<!-- ]> -->]><soap:Envelope", AnswerEdit::Kind::Envelope}}),
      both("two protocols for the key, authorised then rejected",
           {{"protNFe", std::nullopt, AnswerEdit::Kind::Copy},
            {"protNFe[2]/infProt/cStat", "539"},
            {"protNFe[2]/infProt/xMotivo", "Rejeicao: Duplicidade de NF-e com diferenca na Chave de Acesso"}}),
      {"the answer after a NUL", AfterANul("nfeAutorizacaoLoteResult"), AfterANul("NfeConsultaNF2Result"), false},
      {"the answer in the SOAP Header, the Body's unreadable", InTheHeader(Unreadable("retEnviNFe")),
       InTheHeader(Unreadable("retConsSitNFe")), false},
      {"a second answer, unreadable, beside the answer",
       {{"</nfeResultMsg>", Unreadable("retEnviNFe") + "</nfeResultMsg>", AnswerEdit::Kind::Envelope}},
       {{"</nfeResultMsg>", Unreadable("retConsSitNFe") + "</nfeResultMsg>", AnswerEdit::Kind::Envelope}},
       false},
      {"the answer's status twice, a rejection second",
       {{"cStat", std::nullopt, AnswerEdit::Kind::Copy}, {"cStat[2]", "225"}},
       {{"cStat", std::nullopt, AnswerEdit::Kind::Copy}, {"cStat[2]", "217"}},
       false},
      both("a blank after the NF-e namespace",
           {{"xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "xmlns=\"http://www.portalfiscal.inf.br/nfe \"",
             AnswerEdit::Kind::Envelope}}),
      {"an unreadable answer's result inside an element before the result", BeforeTheResult("retEnviNFe"),
       BeforeTheResult("retConsSitNFe"), false},
      both("a SOAP Fault beside the result", {{"<soap:Body>", "<soap:Body>" + kFault, AnswerEdit::Kind::Envelope}}),
      both("the result inside a SOAP Fault, the Body's one element",
           {{"<soap:Body>", "<soap:Body>" + util::ReplaceAll(kFault, "</soap:Fault>", ""), AnswerEdit::Kind::Envelope},
            {"</soap:Body>", "</soap:Fault></soap:Body>", AnswerEdit::Kind::Envelope}}),
      both("text in the Body", {{"<soap:Body>", "<soap:Body>Rejeicao", AnswerEdit::Kind::Envelope}}),
      both("a result element whose prefix is bound to no namespace",
           {{"<nfeResultMsg", "<p:nfeResultMsg", AnswerEdit::Kind::Envelope},
            {"</nfeResultMsg>", "</p:nfeResultMsg>", AnswerEdit::Kind::Envelope}}),
      {"an answer larger than the service's largest", LongerReason(pcn::TLayOut::LayNfeAutorizacao),
       LongerReason(pcn::TLayOut::LayNfeConsulta), false},
      {"empty elements in the SOAP Header, more than the service's largest answer",
       EmptyElementsInTheHeader(pcn::TLayOut::LayNfeAutorizacao),
       EmptyElementsInTheHeader(pcn::TLayOut::LayNfeConsulta), false},
  };
}

// The document signed again, as it stands, with a certificate that names the shop's CNPJ
// but is not the one the checkout signs with, from an authority the shop does not trust (the
// tests' CA, not the demo shop's).
std::string SignedAgainByAnotherCertificate(const std::string& document) {
  return dfe_test::FacadeCom(testsupport::SignerCertificates::Shared().sameCompany)->Assinar(document, "NFe", "infNFe");
}

// The document with a value of its first item changed after signing, its signature kept.
std::string WithAValueChanged(const std::string& document) {
  const std::size_t value = document.find("<vProd>16.20</vProd>");
  return document.substr(0, value) + "<vProd>99.99" + document.substr(value + 12);
}

// The document with the text of its element `name` replaced by `text`, or the whole element
// removed when there is no text.
std::string WithElement(const std::string& document, const std::string& name, std::optional<std::string> text) {
  const std::size_t start = document.find("<" + name + ">");
  const std::size_t end = document.find("</" + name + ">");
  if (start == std::string::npos || end == std::string::npos) return document;
  if (!text) return document.substr(0, start) + document.substr(end + name.size() + 3);
  return document.substr(0, start + name.size() + 2) + *text + document.substr(end);
}

// The document whose QR code text has `edit` applied to it.
std::string WithQrCode(const std::string& document, std::string (*edit)(const std::string&)) {
  const std::size_t start = document.find("<qrCode>") + 8;
  return WithElement(document, "qrCode", edit(document.substr(start, document.find("</qrCode>") - start)));
}

// Answers of `service` forged by `edits` until the scripts are cleared.
Script Forge(std::string_view service, std::vector<AnswerEdit> edits) {
  Script script = OnService(service, Scripted::Forge);
  script.times = 0;
  script.edits = std::move(edits);
  return script;
}

class NfceAnswerProofTest : public NfceIssueTest {
 protected:
  void ForgeAnswers(const Forged& row) {
    sefaz->Services().AddScript(Forge(sefaz_standin::service::kAuthorisation, row.authorisation));
    sefaz->Services().AddScript(Forge(sefaz_standin::service::kConsult, row.consult));
  }

  // What a sale whose document got no proof of its fate holds: its number and key, its
  // document pending, no nfeProc, no DANFCe, no stock posted.
  void ExpectUnsettled(int sale, double stock) {
    const db::ResultSet row = Row(sale);
    EXPECT_EQ(row(0, "CUP_STATUS").AsString(), "Emitido");
    const std::string key = row(0, "CUP_NFCE_CHAVE").AsString();
    ASSERT_EQ(key.size(), 44u);
    EXPECT_EQ(Pending(), std::vector<std::string>{key});
    EXPECT_EQ(SavedXml(key).find("<protNFe"), std::string::npos);
    EXPECT_FALSE(util::FileExists(shop.File("pdf/" + key + "-nfe.pdf")));
    EXPECT_EQ(Stock(1), stock);
    EXPECT_NE(Errors().find("será consultada de novo"), std::string::npos) << Errors();
  }

  // A cancelled document leaves the sale without one: its key forgotten, its number used up.
  void ExpectWithoutDocument(int sale, double stock, int freeNumbers) {
    EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Emitido");
    EXPECT_TRUE(Row(sale)(0, "CUP_NFCE_CHAVE").IsNull());
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(FreeNumbers(), freeNumbers) << "the number stays used";
    EXPECT_EQ(Stock(1), stock);
    EXPECT_NE(Errors().find("cancelada na SEFAZ"), std::string::npos) << Errors();
  }

  // The shop's certificate file holding `certificate`, from the tests' authority, with it.
  void UseCertificate(const testsupport::TestCertificate& certificate) {
    util::WriteFileAtomic(shop.File("NFCe/Certificados/ecnpj.pfx"),
                          certificate.ToPfx("1234", testsupport::PfxCipher::Modern,
                                            {&testsupport::TestCertificates::Shared().ca.Certificate()}),
                          true);
  }
  // The shop signs with the tests' e-CNPJ, whose authority the checkout and the stand-in
  // trust beside the demo's.
  void SignWithATestCertificate() {
    const testsupport::TestCertificates& certificates = testsupport::TestCertificates::Shared();
    UseCertificate(certificates.eCnpj);
    util::AppendToFile(shop.File("NFCe/Certificados/ca.pem"), certificates.ca.Certificate().CertPem());
    sefaz.reset();
    sefaz.emplace(shop.Path());
  }

  void ExpectAuthorised(int sale, double stock) {
    const db::ResultSet row = Row(sale);
    EXPECT_EQ(row(0, "CUP_STATUS").AsString(), "Autorizado");
    const std::string xml = SavedXml(row(0, "CUP_NFCE_CHAVE").AsString());
    EXPECT_NE(xml.find("<cStat>100</cStat><xMotivo>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<digVal>"), std::string::npos);
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(Stock(1), stock - 1) << "posted once";
  }
};

TEST_F(NfceAnswerProofTest, AtF2NoForgedAnswerAuthorisesTheSale) {
  for (const Forged& row : Rows()) {
    SCOPED_TRACE(row.name);
    Item(1, "16.2", 1);
    const int sale = screen.venda.cupId;
    const double stock = Stock(1);
    const std::int64_t freeNumbers = FreeNumbers();
    ForgeAnswers(row);
    FinishWithCpf("DINHEIRO", "16,20");
    EXPECT_EQ(screen.venda.cupId, sale) << "the sale stays open";
    if (row.cancelled)
      ExpectWithoutDocument(sale, stock, static_cast<int>(freeNumbers));
    else
      ExpectUnsettled(sale, stock);

    sefaz->Services().ClearScripts();
    prompter.errors.clear();
    FinishWithCpf("DINHEIRO", "16,20");
    EXPECT_TRUE(prompter.errors.empty()) << Errors();
    EXPECT_GT(screen.venda.cupId, sale);
    ExpectAuthorised(sale, stock);
  }
}

TEST_F(NfceAnswerProofTest, AtStartUpNoForgedAnswerSettlesAPendingSale) {
  for (const Forged& row : Rows()) {
    SCOPED_TRACE(row.name);
    screen.iniciar_venda();
    Item(1, "16.2", 1);
    const int sale = screen.venda.cupId;
    const double stock = Stock(1);
    const std::int64_t freeNumbers = FreeNumbers();
    // The answer lost and SEFAZ out of reach for the query: the document stays pending.
    sefaz->Services().AddScript(OnAuthorisation(Scripted::Drop));
    sefaz->Services().AddScript(OnService(sefaz_standin::service::kConsult, Scripted::Fault));
    FinishWithCpf("DINHEIRO", "16,20");
    ASSERT_EQ(Pending().size(), 1u) << Errors();

    prompter.errors.clear();
    TZOViNFeDANFCeFortes restartedDanfce;
    app::ZOViNfceIssuer restarted(connection, errorLog, shop.Path(), restartedDanfce);
    ForgeAnswers(row);
    restarted.ResolverPendentes();
    sefaz->Services().ClearScripts();
    if (row.cancelled) {
      ExpectWithoutDocument(sale, stock, static_cast<int>(freeNumbers));
      continue;
    }
    ExpectUnsettled(sale, stock);

    prompter.errors.clear();
    restarted.ResolverPendentes();
    EXPECT_TRUE(prompter.errors.empty()) << Errors();
    ExpectAuthorised(sale, stock);
  }
}

// The file of a document sent without its answer recorded is read in the encoding it declares,
// and settles only its own key: one that holds no document of that key is reported and left
// pending, never read as nothing or as another sale's document.
TEST_F(NfceAnswerProofTest, APendingFileSettlesOnlyItsOwnKeyInWhateverEncodingItDeclares) {
  const app::NfcePendingJournal journal(shop.Path());
  const int utf16 = SellPending();
  const std::string utf16Key = Row(utf16)(0, "CUP_NFCE_CHAVE").AsString();
  const std::string document = util::ReadTextFile(journal.Arquivo(utf16Key));
  util::WriteFileAtomic(journal.Arquivo(utf16Key), testsupport::InUtf16le(util::ReplaceAll(
                                                       document, "encoding=\"UTF-8\"", "encoding=\"UTF-16\"")));
  const int other = SellPending();
  const std::string otherKey = Row(other)(0, "CUP_NFCE_CHAVE").AsString();
  const double stock = Stock(1);
  // Another sale's document in this one's file.
  util::WriteFileAtomic(journal.Arquivo(otherKey), document);

  prompter.errors.clear();
  TZOViNFeDANFCeFortes restartedDanfce;
  app::ZOViNfceIssuer restarted(connection, errorLog, shop.Path(), restartedDanfce);
  restarted.ResolverPendentes();
  EXPECT_EQ(Row(utf16)(0, "CUP_STATUS").AsString(), "Autorizado");
  EXPECT_NE(SavedXml(utf16Key).find("<cStat>100</cStat>"), std::string::npos);
  EXPECT_EQ(Row(other)(0, "CUP_STATUS").AsString(), "Emitido");
  EXPECT_EQ(Pending(), std::vector<std::string>{otherKey});
  EXPECT_EQ(Stock(1), stock - 1) << "only the settled sale's stock is posted";
  EXPECT_NE(Errors().find("não traz a NFC-e " + otherKey), std::string::npos) << Errors();
}

// A pending file that is not the document as the checkout signed it (a value changed after
// signing, its Id, DigestValue and signature kept; bytes added outside it; a file cut short;
// the document signed again with another certificate, changed or not; its QR code or consult
// address, which lie outside the signature, changed or removed) settles nothing, whatever
// SEFAZ answers for its key: it is reported naming the file and the key once per start, at
// start-up and at F2 alike, SEFAZ is not asked about it, and its sale stays pending until the
// file holds its document again.
TEST_F(NfceAnswerProofTest, APendingFileThatIsNotTheSignedDocumentIsReportedOnceAndSettlesNothing) {
  const char* const anotherSigner =
      "não confere com a assinatura dela: a assinatura é de um certificado digital não confiável: emitido por "
      "autoridade certificadora não confiável";
  const struct {
    const char* name;
    std::string (*damage)(const std::string&);
    const char* why;
  } rows[] = {
      {"a value changed after signing", WithAValueChanged,
       "não confere com a assinatura dela: DigestValue não confere"},
      {"cut short", [](const std::string& document) { return document.substr(0, document.size() / 2); },
       "não pôde ser lido: XML da NF-e não é XML bem formado"},
      {"signed again with another certificate, unchanged", SignedAgainByAnotherCertificate, anotherSigner},
      {"a value changed and signed again with another certificate",
       [](const std::string& document) { return SignedAgainByAnotherCertificate(WithAValueChanged(document)); },
       anotherSigner},
      {"its QR code's address changed",
       [](const std::string& document) {
         return WithQrCode(document, [](const std::string& qrCode) {
           return "https://qrcode.example/nfce" + qrCode.substr(qrCode.find('?'));
         });
       },
       "não confere com o QR Code dela: qrCode diferente do que este PDV calcula para ela"},
      {"its QR hash changed",
       [](const std::string& document) {
         return WithQrCode(document, [](const std::string& qrCode) {
           return qrCode.substr(0, qrCode.size() - 4) + (qrCode.ends_with("0000") ? "1111" : "0000");
         });
       },
       "não confere com o QR Code dela: qrCode diferente do que este PDV calcula para ela"},
      {"its QR code removed", [](const std::string& document) { return WithElement(document, "qrCode", {}); },
       "não confere com o QR Code dela: sem qrCode"},
      {"its consult address changed",
       [](const std::string& document) { return WithElement(document, "urlChave", "https://consulta.example/nfce"); },
       "não confere com o QR Code dela: urlChave diferente do que este PDV calcula para ela"},
      {"its consult address removed", [](const std::string& document) { return WithElement(document, "urlChave", {}); },
       "não confere com o QR Code dela: sem urlChave"},
      {"a comment added after it, the document unchanged",
       [](const std::string& document) { return document + "<!-- acrescentado -->"; },
       "não é o documento que este PDV gravou para ela"},
      {"its whole QR group removed",
       [](const std::string& document) { return WithElement(document, "infNFeSupl", {}); },
       "não confere com o QR Code dela: sem qrCode"},
  };
  const app::NfcePendingJournal journal(shop.Path());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const int sale = SellPending();
    const std::string key = Row(sale)(0, "CUP_NFCE_CHAVE").AsString();
    const std::string file = journal.Arquivo(key);
    const std::string document = util::ReadTextFile(file);
    ASSERT_NE(document.find("<vProd>16.20</vProd>"), std::string::npos);
    const std::string damaged = row.damage(document);
    ASSERT_NE(damaged, document);
    util::WriteFileAtomic(file, damaged);
    const double stock = Stock(1);
    const std::int64_t consults = ConsultsOf(key);
    const auto reports = [&] {
      return std::count_if(prompter.errors.begin(), prompter.errors.end(), [&](const std::string& error) {
        return error.find("O arquivo " + file + " da NFC-e " + key) != std::string::npos &&
               error.find(row.why) != std::string::npos && error.ends_with("; ela continua pendente");
      });
    };

    prompter.errors.clear();
    TZOViNFeDANFCeFortes restartedDanfce;
    app::ZOViNfceIssuer restarted(connection, errorLog, shop.Path(), restartedDanfce);
    restarted.ResolverPendentes();
    restarted.ResolverPendentes();
    EXPECT_EQ(reports(), 1) << Errors();
    // The checkout's own issuer meets it at its next F2, and says so then only.
    for (int i = 0; i < 2; ++i) {
      screen.iniciar_venda();
      Item(1, "16.2", 1);
      FinishWithCpf("DINHEIRO", "16,20");
    }
    EXPECT_EQ(reports(), 2) << Errors();
    EXPECT_EQ(ConsultsOf(key), consults) << "SEFAZ is not asked about a file that is not the shop's document";
    EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Emitido");
    EXPECT_EQ(Pending(), std::vector<std::string>{key});
    EXPECT_EQ(SavedXml(key).find("<protNFe"), std::string::npos);
    EXPECT_EQ(Stock(1), stock - 2) << "only the two later sales posted their stock";

    util::WriteFileAtomic(file, document);
    prompter.errors.clear();
    restarted.ResolverPendentes();
    EXPECT_TRUE(prompter.errors.empty()) << Errors();
    EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Autorizado");
    EXPECT_NE(SavedXml(key).find("<vProd>16.20</vProd>"), std::string::npos);
    EXPECT_TRUE(Pending().empty());
  }
}

// The pending folder holds what the checkout wrote there, "<key>-nfe.xml"; a file it did not
// write (a copy, a second download of one) is neither read nor removed at start-up. A file
// named by a key no sale holds (an empty one, a link, another key's document: what a
// database restored from an older copy would meet) is reported once, naming it, and left
// where it is too.
TEST_F(NfceAnswerProofTest, FilesInThePendingFolderThatTheCheckoutDidNotWriteAreLeftWhereTheyAre) {
  const int sale = SellPending();
  const std::string key = Row(sale)(0, "CUP_NFCE_CHAVE").AsString();
  const app::NfcePendingJournal journal(shop.Path());
  const std::string document = util::ReadTextFile(journal.Arquivo(key));
  const std::vector<std::string> others = {journal.Arquivo("copia"), journal.Arquivo(key + " (1)"),
                                           journal.Arquivo("1" + key)};
  for (const std::string& other : others) util::WriteFileAtomic(other, document);
  const std::string empty = journal.Arquivo(std::string(44, '1'));
  const std::string link = journal.Arquivo(std::string(44, '2'));
  const std::string anotherKeys = journal.Arquivo(std::string(44, '3'));
  util::WriteFileAtomic(empty, "");
  util::WriteFileAtomic(shop.File("copia-da-nfce.xml"), document);
  std::filesystem::create_symlink(shop.File("copia-da-nfce.xml"), link);
  util::WriteFileAtomic(anotherKeys, document);

  prompter.errors.clear();
  TZOViNFeDANFCeFortes restartedDanfce;
  app::ZOViNfceIssuer restarted(connection, errorLog, shop.Path(), restartedDanfce);
  restarted.ResolverPendentes();
  restarted.ResolverPendentes();
  std::vector<std::string> expected;
  for (const std::string& orphan : {empty, link, anotherKeys})
    expected.push_back("Falha ao Consultar NFCe Pendente\r\nO arquivo " + orphan + " da NFC-e " +
                       util::ExtractFileName(orphan).substr(0, 44) +
                       " não é de nenhuma venda deste banco de dados; ele fica onde está");
  EXPECT_EQ(prompter.errors, expected);
  EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Autorizado");
  EXPECT_EQ(Pending(), (std::vector<std::string>{std::string(44, '1'), std::string(44, '2'), std::string(44, '3')}));
  for (const std::string& other : others) {
    ASSERT_TRUE(util::FileExists(other)) << other;
    EXPECT_EQ(util::ReadTextFile(other), document) << other;
  }
  EXPECT_EQ(util::ReadTextFile(empty), "");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(util::ReadTextFile(anotherKeys), document);
}

// The batch answered with a receipt whose answer holds two protocols for the sale's key
// (each order of an authorisation and a rejection): it cannot tell which is final, so it
// authorises nothing and saves nothing, whatever SEFAZ recorded; the true answers settle
// the sale afterwards.
TEST_F(NfceAnswerProofTest, AReceiptAnswerWithTwoProtocolsForTheKeyAuthorisesNothing) {
  testsupport::ScopedFakeTiming timing;
  using Kind = AnswerEdit::Kind;
  const std::string duplicate = "Rejeicao: Duplicidade de NF-e com diferenca na Chave de Acesso";
  const struct {
    const char* name;
    std::vector<AnswerEdit> edits;
  } rows[] = {
      {"authorised, then rejected",
       {{"protNFe", std::nullopt, Kind::Copy},
        {"protNFe[2]/infProt/cStat", "539"},
        {"protNFe[2]/infProt/xMotivo", duplicate}}},
      {"rejected, then authorised",
       {{"protNFe", std::nullopt, Kind::Copy},
        {"protNFe/infProt/cStat", "539"},
        {"protNFe/infProt/xMotivo", duplicate}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Item(1, "16.2", 1);
    const int sale = screen.venda.cupId;
    const double stock = Stock(1);
    sefaz->Services().AddScript(OnAuthorisation(Scripted::ByReceipt));
    sefaz->Services().AddScript(Forge(sefaz_standin::service::kReceipt, row.edits));
    sefaz->Services().AddScript(OnService(sefaz_standin::service::kConsult, Scripted::Fault));
    FinishWithCpf("DINHEIRO", "16,20");
    EXPECT_EQ(screen.venda.cupId, sale) << "the sale stays open";
    ExpectUnsettled(sale, stock);
    EXPECT_NE(Errors().find("mais de um protocolo para a chave"), std::string::npos) << Errors();

    sefaz->Services().ClearScripts();
    prompter.errors.clear();
    FinishWithCpf("DINHEIRO", "16,20");
    EXPECT_TRUE(prompter.errors.empty()) << Errors();
    ExpectAuthorised(sale, stock);
  }
}

// A text of an answer reaches the operator and VornLogError.log cut to a few hundred
// characters with its size (the log keeps an answer it could not read, escaped, up to its
// cap), and a refusal always says why, even when the answer's reason or status cannot be read. Each answer leaves the
// document without a final answer; the true answers given afterwards settle it.
TEST_F(NfceAnswerProofTest, EveryAnswerTextShownOrLoggedIsCutAndEveryRefusalSaysWhy) {
  const std::string huge(100000, 'x');
  const std::string cut = std::string(500, 'x') + "... (resposta de 100000 bytes)";
  const Script consultDown = OnService(sefaz_standin::service::kConsult, Scripted::Fault);
  const struct {
    const char* name;
    std::vector<Script> scripts;
    std::string why;
  } rows[] = {
      // A reason longer than the layout allows (255 characters), within the largest batch answer.
      {"a batch answer with a reason of 20,000 characters",
       {Forge(sefaz_standin::service::kAuthorisation,
              {{"cStat", "105"}, {"xMotivo", std::string(20000, 'x')}, {"protNFe", std::nullopt}}),
        consultDown},
       std::string(500, 'x') + "... (resposta de 20000 bytes)"},
      {"a query answer with a reason of 100,000 characters",
       {OnAuthorisation(Scripted::Drop),
        Forge(sefaz_standin::service::kConsult, {{"cStat", "999"}, {"xMotivo", huge}})},
       "a SEFAZ respondeu à consulta 999 - " + cut + "; será consultada de novo"},
      {"answers whose status has a point",
       {Forge(sefaz_standin::service::kAuthorisation, {{"cStat", "1.04"}}),
        Forge(sefaz_standin::service::kConsult, {{"cStat", "1.00"}})},
       "Resposta da SEFAZ ilegível: cStat inválido na resposta da SEFAZ: \"1.00\""},
      {"a query answer without a reason",
       {OnAuthorisation(Scripted::Drop),
        Forge(sefaz_standin::service::kConsult,
              {{"cStat", "999"}, {"xMotivo", std::nullopt}, {"protNFe/infProt/xMotivo", std::nullopt}})},
       "a SEFAZ respondeu à consulta 999 sem motivo; será consultada de novo"},
      {"a processed batch whose protocol is empty",
       {Forge(sefaz_standin::service::kAuthorisation, {{"protNFe", "", AnswerEdit::Kind::Markup}}), consultDown},
       "não traz o protocolo da NF-e"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Item(1, "16.2", 1);
    const int sale = screen.venda.cupId;
    const double stock = Stock(1);
    for (const Script& script : row.scripts) sefaz->Services().AddScript(script);
    util::WriteFileAtomic(errorLog.FileName(), "");
    prompter.errors.clear();
    FinishWithCpf("DINHEIRO", "16,20");
    ExpectUnsettled(sale, stock);
    EXPECT_NE(Errors().find(row.why), std::string::npos) << Errors().substr(0, 3000);
    for (const std::string& error : prompter.errors) EXPECT_LT(error.size(), 1000u) << error.substr(0, 3000);
    const std::string log = util::ReadTextFile(errorLog.FileName());
    EXPECT_NE(log.find(row.why), std::string::npos) << log.substr(0, 3000);
    // A line keeps an answer the checkout could not read up to its cap, escaped (four characters
    // a byte at most).
    for (const std::string& line : util::Split(log, '\n'))
      EXPECT_LT(line.size(), 1200u + 4 * util::kLoggedAnswerBytes) << line.substr(0, 3000);

    sefaz->Services().ClearScripts();
    prompter.errors.clear();
    FinishWithCpf("DINHEIRO", "16,20");
    EXPECT_TRUE(prompter.errors.empty()) << Errors();
    ExpectAuthorised(sale, stock);
  }
}

// A pending NFC-e settles under the settings it was made under, whatever the checkout was
// given since: a renewed certificate, a new CSC, a new QR code or consult address. Its sale
// row names the text the checkout journaled, by the digest of its bytes or by the one an
// earlier release recorded (of the document written back from libxml2's tree); a row
// recorded before digests has its file proven under today's settings, by its signature (a
// renewal signs for the shop) and by the QR code the checkout makes now, so a new CSC or
// address leaves it pending until they come back.
TEST_F(NfceAnswerProofTest, APendingFileSettlesUnderTheSettingsItWasMadeUnder) {
  const testsupport::TestCertificate& shopCertificate = testsupport::TestCertificates::Shared().eCnpj;
  SignWithATestCertificate();
  const std::string ini = shop.File("NFCe/NFCe.ini");
  const std::string table = shop.File("ZOViNFeServicos.ini");
  const std::string settings = util::ReadTextFile(ini);
  const std::string addresses = util::ReadTextFile(table);
  const auto changed = [](const std::string& file, const std::string& text, const char* from, const char* to) {
    ASSERT_NE(text.find(from), std::string::npos) << from;
    util::WriteFileAtomic(file, util::ReplaceAll(text, from, to));
  };
  const struct {
    const char* name;
    std::function<void()> change;
    const char* legacyWhy;  // why a row recorded without the text's digest stays pending; none: it settles
  } rows[] = {
      {"the certificate renewed", [&] { UseCertificate(testsupport::SignerCertificates::Shared().sameCompany); },
       nullptr},
      {"a new CSC", [&] { changed(ini, settings, "IdToken=000001\nToken=DEMO", "IdToken=000002\nToken=NOVO"); },
       "não confere com o QR Code dela: qrCode diferente do que este PDV calcula para ela"},
      {"a new QR code address", [&] { changed(table, addresses, "/qrcode\n", "/qrcode-novo\n"); },
       "não confere com o QR Code dela: qrCode diferente do que este PDV calcula para ela"},
      {"a new consult address",
       [&] { changed(table, addresses, "/NFCeConsultaPublica\n", "/NFCeConsultaPublicaNova\n"); },
       "não confere com o QR Code dela: urlChave diferente do que este PDV calcula para ela"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const int recorded = SellPending();
    const int legacy = SellPending();
    const int earlierDigest = SellPending();
    ASSERT_EQ(Pending().size(), 3u) << Errors();
    connection.Execute("UPDATE nfce SET cup_nfce_resumo = NULL WHERE cup_id = ?", {legacy});
    const std::string earlierText = nfe::StoredXmlText(
        app::NfcePendingJournal(shop.Path()).Arquivo(Row(earlierDigest)(0, "CUP_NFCE_CHAVE").AsString()));
    connection.Execute("UPDATE nfce SET cup_nfce_resumo = ? WHERE cup_id = ?",
                       {nfe::DocumentDigest(nfe::OnlyStoredDocument(earlierText, "")), earlierDigest});
    row.change();

    prompter.errors.clear();
    {
      TZOViNFeDANFCeFortes restartedDanfce;
      app::ZOViNfceIssuer restarted(connection, errorLog, shop.Path(), restartedDanfce);
      restarted.ResolverPendentes();
    }
    for (const int sale : {recorded, earlierDigest}) {
      EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Autorizado") << Errors();
      EXPECT_NE(SavedXml(Row(sale)(0, "CUP_NFCE_CHAVE").AsString()).find("<cStat>100</cStat>"), std::string::npos);
    }
    if (row.legacyWhy) {
      EXPECT_EQ(Row(legacy)(0, "CUP_STATUS").AsString(), "Emitido");
      EXPECT_NE(Errors().find(row.legacyWhy), std::string::npos) << Errors();
    } else {
      EXPECT_EQ(Row(legacy)(0, "CUP_STATUS").AsString(), "Autorizado") << Errors();
      EXPECT_TRUE(prompter.errors.empty()) << Errors();
    }

    // The settings it was made under back, a pending one settles too.
    UseCertificate(shopCertificate);
    util::WriteFileAtomic(ini, settings, true);
    util::WriteFileAtomic(table, addresses);
    prompter.errors.clear();
    issuer.ResolverPendentes();
    EXPECT_TRUE(prompter.errors.empty()) << Errors();
    EXPECT_EQ(Row(legacy)(0, "CUP_STATUS").AsString(), "Autorizado");
    EXPECT_TRUE(Pending().empty());
  }
}

// A pending file that is a document the shop's own certificate signed, with the QR code the
// checkout makes for it, but not the text its sale row names (a value changed, signed again)
// settles nothing: the sale keeps its number and key, the document pending, until the file holds
// its document again. A row with the text's digest has the file reported, and SEFAZ is not asked
// about it; a row recorded without one tells it from the document sent by SEFAZ's answer only,
// whose protocol proves another text: it is queried and that is told once per start, since no
// later answer changes it.
TEST_F(NfceAnswerProofTest, AnotherTextSignedWithTheShopsCertificateSettlesNothing) {
  SignWithATestCertificate();
  const struct {
    const char* name;
    bool withDigest;
  } rows[] = {{"a row with the digest of its text", true}, {"a row without digest", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const int sale = SellPending();
    if (!row.withDigest) connection.Execute("UPDATE nfce SET cup_nfce_resumo = NULL WHERE cup_id = ?", {sale});
    const std::string key = Row(sale)(0, "CUP_NFCE_CHAVE").AsString();
    const std::int64_t number = Row(sale)(0, "CUP_NOTA").AsInteger();
    const std::int64_t freeNumbers = FreeNumbers();
    const std::string file = app::NfcePendingJournal(shop.Path()).Arquivo(key);
    const std::string document = util::ReadTextFile(file);
    util::WriteFileAtomic(file, dfe_test::FacadeCom(testsupport::TestCertificates::Shared().eCnpj)
                                    ->Assinar(WithAValueChanged(document), "NFe", "infNFe"));
    const std::int64_t consults = ConsultsOf(key);
    const std::string told =
        row.withDigest ? "Falha ao Consultar NFCe Pendente\r\nO arquivo " + file + " da NFC-e " + key +
                             " não é o documento que este PDV gravou para ela; ela continua pendente"
                       : "Falha na Imprimir NFCe\r\nNFC-e " + key +
                             ": a SEFAZ respondeu à consulta 100 - Autorizado o uso da NF-e, e a resposta não foi "
                             "aceita: DigestValue do documento " +
                             key + " não confere; será consultada de novo";

    for (int start = 0; start < 2; ++start) {
      prompter.errors.clear();
      TZOViNFeDANFCeFortes restartedDanfce;
      app::ZOViNfceIssuer restarted(connection, errorLog, shop.Path(), restartedDanfce);
      restarted.ResolverPendentes();
      restarted.ResolverPendentes();
      EXPECT_EQ(prompter.errors, std::vector<std::string>{told}) << "once per start";
    }
    if (row.withDigest)
      EXPECT_EQ(ConsultsOf(key), consults) << "SEFAZ is not asked about a file that is not the shop's document";
    else
      EXPECT_GT(ConsultsOf(key), consults);
    EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Emitido");
    EXPECT_EQ(Row(sale)(0, "CUP_NFCE_CHAVE").AsString(), key);
    EXPECT_EQ(Row(sale)(0, "CUP_NOTA").AsInteger(), number);
    EXPECT_EQ(FreeNumbers(), freeNumbers);
    EXPECT_EQ(Pending(), std::vector<std::string>{key});

    util::WriteFileAtomic(file, document);
    prompter.errors.clear();
    issuer.ResolverPendentes();
    EXPECT_TRUE(prompter.errors.empty()) << Errors();
    EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Autorizado");
    EXPECT_TRUE(Pending().empty());
  }
}

}  // namespace
}  // namespace nfce_test
