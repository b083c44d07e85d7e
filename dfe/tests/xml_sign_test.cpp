/*
 * Signs sample documents through the facade, checks them with the facade's own verification and
 * with the xmlsec1 tool, and validates them against schemas. A typical test signs a sample,
 * changes one piece of the result with Trocar and expects the check to fail with a given message.
 * The fixture gives each test a new facade and temporary folder, so a digest, hook, CA bundle or
 * certificate set in one test can't reach the next. The xmlsec1 command has to be installed for
 * the tests that use it.
 */
#include "dfe/base/byte_encoding.h"
#include "dfe/dfe_ssl.h"
#include "ssl_test_support.h"
#include "testsupport/sample_nfce.h"
#include "testsupport/temp_dir.h"
#include "testsupport/test_certificates.h"
#include "util/files.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

using testsupport::TestCertificates;

namespace {

// Compared as a literal prefix of the signed text, so even its quotes and spacing must come
// through unchanged.
const char kDeclaracao[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Moves on by one character after a match, so overlapping matches count: "aa" occurs twice in
// "aaa". Callers looking for the Signature element pass a trailing blank, which keeps
// `<SignatureMethod` and `<SignatureValue>` out of the count.
size_t Ocorrencias(const std::string& texto, const std::string& trecho) {
  size_t n = 0;
  for (size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
  return n;
}

// Changes the first occurrence only. A missing `de` fails the test, since a tampering test would
// otherwise go on with an untouched document.
std::string Trocar(std::string texto, const std::string& de, const std::string& para) {
  size_t p = texto.find(de);
  EXPECT_NE(p, std::string::npos) << de;
  if (p != std::string::npos) texto.replace(p, de.size(), para);
  return texto;
}

class XmlSignTest : public ::testing::Test {
 protected:
  void SetUp() override { ssl_ = dfe_test::FacadeCom(TestCertificates::Shared().eCnpj); }

  std::string AssinarNFCe(const std::string& xml) { return ssl_->Assinar(xml, "NFe", "infNFe"); }

  // Independent check with the xmlsec1 tool and the certificate's public key.
  bool XmlsecAceita(const std::string& assinado, const std::string& elemento, std::string& saida) {
    // Each call overwrites both files, so only the latest document can be inspected afterwards.
    util::WriteFileAtomic(pasta_.File("doc.xml"), assinado);
    TestCertificates::Shared().eCnpj.WriteCertPem(pasta_.File("cert.pem"));
    // The documents have no DTD that marks Id as an identifier, so xmlsec1 must be told which
    // element carries it, or the `#NFe...` reference would not resolve. The key comes from the
    // e-CNPJ certificate given here, so a document signed with another certificate is refused.
    const std::string comando = "xmlsec1 --verify --id-attr:Id " + elemento + " --pubkey-cert-pem " +
                                pasta_.File("cert.pem") + " " + pasta_.File("doc.xml");
    return dfe_test::Executar(comando, saida) == 0;
  }

  std::unique_ptr<TDFeSSL> ssl_;
  testsupport::TempDir pasta_;
};

TEST_F(XmlSignTest, SignedNFCeIsAcceptedByXmlsec) {
  for (TSSLDgst digest : {dgstSHA1, dgstSHA256, dgstSHA512}) {
    // The digest is read from the facade at signing time, so setting it between two calls is
    // enough. xmlsec1 learns the algorithm from the document itself.
    ssl_->SSLDgst = digest;
    const std::string assinado = AssinarNFCe(testsupport::AmostraNFCe(3));
    std::string saida;
    EXPECT_TRUE(XmlsecAceita(assinado, "infNFe", saida)) << NomeDgst(digest) << "\n" << saida << "\n" << assinado;
  }
}

// What the document element declares reaches the canonical form of the signed element:
// its namespaces, and in C14N 1.0 of a document subset its xml: attributes.
TEST_F(XmlSignTest, DeclarationsOfTheDocumentElementAreCanonicalisedOnTheSignedOne) {
  const struct {
    const char* name;
    const char* declaration;
  } casos[] = {
      {"namespace", " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""},
      {"xml: attribute", " xml:lang=\"pt-BR\""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    // The search text includes the closing `>` and the replacement leaves it out until the
    // declaration is added, giving `<NFe xmlns="..." xml:lang="pt-BR">`. The digest of infNFe then
    // covers `xml:lang="pt-BR"` although its own start tag doesn't show it.
    const std::string xml =
        Trocar(testsupport::AmostraNFCe(), "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">",
               std::string("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"") + caso.declaration + ">");
    const std::string assinado = AssinarNFCe(xml);
    std::string saida;
    // xmlsec1 is asked as well because the facade signs and verifies: a mistake made the same way
    // on both sides would go unnoticed.
    EXPECT_TRUE(XmlsecAceita(assinado, "infNFe", saida)) << saida;
    std::string msg;
    EXPECT_TRUE(ssl_->VerificarAssinatura(assinado, msg, "infNFe")) << msg;
  }
}

// A document is checked against the certificate it carries without touching the one the
// facade signs with: that stays loaded, the very object (its PFX is not read again for the
// next signing or send), and a check that asks for it refuses a signature of another one.
TEST_F(XmlSignTest, ACheckLeavesTheSigningCertificateLoadedAndCanRequireIt) {
  const std::string propria = AssinarNFCe(testsupport::AmostraNFCe());
  // A second facade signs this one, so ssl_ never holds the e-CPF certificate.
  const std::string alheia =
      dfe_test::FacadeCom(TestCertificates::Shared().eCpf)->Assinar(testsupport::AmostraNFCe(), "NFe", "infNFe");
  // Kept only to compare addresses. Reading the PFX again would give an equal certificate in
  // another object, which a comparison of serial numbers would not show.
  const X509* carregado = ssl_->CertHandle()->Certificado;
  std::string msg;
  // The plain check accepts any signer: it only asks whether the signature fits the certificate
  // inside the document.
  EXPECT_TRUE(ssl_->VerificarAssinatura(alheia, msg, "infNFe")) << msg;
  EXPECT_TRUE(ssl_->VerificarAssinatura(propria, msg, "infNFe")) << msg;
  EXPECT_TRUE(ssl_->CertificadoLido());
  EXPECT_EQ(ssl_->CertHandle()->Certificado, carregado);
  EXPECT_EQ(ssl_->CertCNPJ(), TestCertificates::kCnpj);

  const dfe::Emitter emitente{TestCertificates::kCnpj, std::time(nullptr)};
  EXPECT_TRUE(ssl_->VerificarAssinaturaDoCertificado(propria, msg, "infNFe", emitente)) << msg;
  // The signature itself is valid, as shown above; only the signer is wrong. The e-CPF certificate
  // names no company, hence "sem CNPJ" in the message.
  EXPECT_FALSE(ssl_->VerificarAssinaturaDoCertificado(alheia, msg, "infNFe", emitente));
  EXPECT_EQ(msg, "a assinatura é do certificado digital de outra empresa (sem CNPJ), não do emitente 11222333000181");
  // Empties X509Certificate but keeps the element. KeyInfo lies outside both the signed infNFe and
  // SignedInfo, so digest and signature value still fit and the refusal comes from the missing
  // certificate alone.
  const std::string semCertificado =
      Trocar(propria, ssl_->DadosCertificado().DERBase64 + "</X509Certificate>", "</X509Certificate>");
  EXPECT_FALSE(ssl_->VerificarAssinaturaDoCertificado(semCertificado, msg, "infNFe", emitente));
  EXPECT_EQ(msg, "a assinatura não traz um certificado digital legível");
  EXPECT_EQ(ssl_->CertHandle()->Certificado, carregado);
}

// A signature is the emitter's own when it is made with the certificate the facade signs
// with, or with one that names the emitter's CNPJ base and that, at the document's
// emission, chains to an authority trusted for the facade's certificate: a CA certificate
// that came in its PFX or one of the CA bundle (a file or a folder). The facade signs with
// the shared e-CNPJ; the others stand for its previous certificates and for forgeries.
TEST_F(XmlSignTest, ASignatureIsTheEmittersOwnWhenItsCertificateNamesItAndIsTrustedAtTheEmission) {
  // Says where the checking facade finds an authority: nowhere, among the extra certificates of
  // its PFX, or in the CA bundle. The last value puts the signer's own certificate in the bundle
  // instead of its CA.
  enum class Trust { None, PfxChain, BundleFile, BundleFolder, BundleWithTheSigner };
  const TestCertificates& shared = TestCertificates::Shared();
  const testsupport::SignerCertificates& signers = testsupport::SignerCertificates::Shared();
  const std::string notTrusted = "a assinatura é de um certificado digital não confiável: ";
  constexpr long kDay = 24L * 3600;
  // An empty fault means the signature must be accepted; otherwise it is the exact message. The
  // signers are held by reference, so they must outlive the table.
  const struct {
    const char* name;
    const testsupport::TestCertificate& signer;
    Trust trust;
    // Negative values lie in the past. The expired certificate passes at -30 * kDay, thirty days
    // ago, and fails at -60, a minute ago. The sameCompany certificate does the reverse: it is
    // valid a minute ago but not yet at -2 * 3600, two hours ago.
    long emission;  // seconds from now
    std::string fault;
  } rows[] = {
      {"the facade's own certificate, no authority trusted", shared.eCnpj, Trust::None, 0, ""},
      {"a previous certificate, its CA in the facade's PFX", signers.sameCompany, Trust::PfxChain, -60, ""},
      {"a previous certificate, its CA in the CA bundle file only", signers.sameCompany, Trust::BundleFile, -60, ""},
      {"a previous certificate, its CA in a CA bundle folder", signers.sameCompany, Trust::BundleFolder, -60, ""},
      {"a previous certificate expired now, valid at the emission", shared.expired, Trust::PfxChain, -30 * kDay, ""},
      {"a previous certificate expired at the emission", shared.expired, Trust::PfxChain, -60,
       notTrusted + "vencido na emissão do documento"},
      {"a previous certificate not yet valid at the emission", signers.sameCompany, Trust::PfxChain, -2 * 3600,
       notTrusted + "ainda não válido na emissão do documento"},
      {"a previous certificate, no authority trusted", signers.sameCompany, Trust::None, -60,
       notTrusted + "emitido por autoridade certificadora não confiável"},
      {"another company's certificate from the same CA", signers.otherCompany, Trust::PfxChain, -60,
       "a assinatura é do certificado digital de outra empresa (CNPJ 99888777000100), não do emitente "
       "11222333000181"},
      {"a self-signed certificate naming the emitter", signers.selfSigned, Trust::PfxChain, -60,
       notTrusted + "certificado autoassinado"},
      {"a certificate naming the emitter from an unknown CA", signers.foreignCa, Trust::BundleFile, -60,
       notTrusted + "emitido por autoridade certificadora não confiável"},
      {"a certificate naming the emitter, itself in the CA bundle", signers.foreignCa, Trust::BundleWithTheSigner, -60,
       notTrusted + "o próprio certificado está entre as autoridades confiáveis"},
  };
  // This CA issued the certificates that the PfxChain, BundleFile and BundleFolder rows accept.
  // The foreignCa signer doesn't chain to it, so having the CA in the bundle doesn't help that
  // one.
  const testsupport::TestCertificate& ca = shared.ca.Certificate();
  ca.WriteCertPem(pasta_.File("ca.pem"));
  // The folder must exist before the CA is written into it, and holds nothing else, so the folder
  // row can pass only through that file.
  std::filesystem::create_directory(pasta_.File("cas"));
  ca.WriteCertPem(pasta_.File("cas/ac.pem"));
  // Despite the name, foreignCa is the certificate that signs the document, not the authority that
  // issued it. Listing it as trusted must not make it vouch for itself.
  signers.foreignCa.WriteCertPem(pasta_.File("signer.pem"));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A separate facade plays the emitter's earlier certificate or the forger, while ssl_ only
    // checks.
    const std::string signedDocument =
        dfe_test::FacadeCom(row.signer)->Assinar(testsupport::AmostraNFCe(), "NFe", "infNFe");
    // The empty vector needs its type spelled out because both branches must have the same one;
    // `std::vector{&ca}` deduces it from the const reference.
    const std::vector<const testsupport::TestCertificate*> chain =
        row.trust == Trust::PfxChain ? std::vector{&ca} : std::vector<const testsupport::TestCertificate*>{};
    // Loaded again for each row, with or without the CA, so that authorities from an earlier row's
    // PFX don't carry over.
    ssl_->SetDadosPFX(shared.eCnpj.ToPfx(dfe_test::kSenha, testsupport::PfxCipher::Modern, chain));
    // Set for each row too: the empty path takes away the bundle of the row before, without which
    // a later row could pass on the wrong authority.
    ssl_->SetCABundle(row.trust == Trust::BundleFile            ? pasta_.File("ca.pem")
                      : row.trust == Trust::BundleFolder        ? pasta_.File("cas")
                      : row.trust == Trust::BundleWithTheSigner ? pasta_.File("signer.pem")
                                                                : "");
    std::string msg;
    // The time handed over is the document's emission, not the moment of the check. That is why a
    // certificate expired by now can still pass.
    EXPECT_EQ(ssl_->VerificarAssinaturaDoCertificado(signedDocument, msg, "infNFe",
                                                     {TestCertificates::kCnpj, std::time(nullptr) + row.emission}),
              row.fault.empty());
    // Checked on success as well, so an accepted document must leave no message behind.
    EXPECT_EQ(msg, row.fault);
    EXPECT_EQ(ssl_->CertNumeroSerie(), shared.eCnpj.SerialHex()) << "the facade's certificate stays loaded";
  }
}

TEST_F(XmlSignTest, WholeDocumentSignedWhenTheElementHasNoId) {
  const std::string xml = "<lote xmlns=\"http://www.portalfiscal.inf.br/nfe\"><dado>1</dado></lote>";
  // An empty element name selects the whole document, and the reference then has an empty URI. The
  // signature sits inside what it signs, so the enveloped-signature transform must leave it out of
  // the digest.
  const std::string assinado = ssl_->Assinar(xml, "lote", "");
  EXPECT_NE(assinado.find("<Reference URI=\"\">"), std::string::npos);
  std::string msg;
  EXPECT_TRUE(ssl_->VerificarAssinatura(assinado, msg)) << msg;
  EXPECT_FALSE(ssl_->VerificarAssinatura(Trocar(assinado, "<dado>1</dado>", "<dado>2</dado>"), msg));
}

TEST_F(XmlSignTest, SignatureLayout) {
  const std::string assinado = AssinarNFCe(testsupport::AmostraNFCe());
  // The key constant has no prefix, while the Id in the document does, so it is put together here
  // before looking for `#NFe...`.
  const std::string id = std::string("NFe") + testsupport::kChaveAmostraNFCe;
  EXPECT_NE(assinado.find("<Reference URI=\"#" + id + "\">"), std::string::npos);
  // Signature is the last child of NFe, after infNFe.
  EXPECT_NE(assinado.find("</infNFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"),
            std::string::npos);
  EXPECT_TRUE(assinado.ends_with("</Signature></NFe>"));
  // Empty algorithm elements are written with an end tag; no line breaks anywhere.
  EXPECT_NE(assinado.find("<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\">"
                          "</CanonicalizationMethod>"),
            std::string::npos);
  EXPECT_EQ(assinado.find_first_of("\r\n"), std::string::npos);
  EXPECT_NE(assinado.find("<X509Certificate>" + ssl_->DadosCertificado().DERBase64 + "</X509Certificate>"),
            std::string::npos);
  // `rfind` with position 0 can match only at the start, so comparing its result with 0 is a
  // starts-with test. The tests below use it the same way.
  EXPECT_EQ(assinado.rfind("<NFe", 0), 0u) << "no declaration was asked for";
}

TEST_F(XmlSignTest, SigningIsDeterministicAndResigningKeepsOneSignature) {
  const std::string primeira = AssinarNFCe(testsupport::AmostraNFCe());
  // The input already has a Signature. It must be replaced, not kept beside the new one, and since
  // infNFe itself is unchanged the new signature comes out identical.
  const std::string segunda = AssinarNFCe(primeira);
  EXPECT_EQ(Ocorrencias(segunda, "<Signature "), 1u);
  EXPECT_EQ(primeira, segunda) << "PKCS#1 v1.5 over the same content gives the same bytes";
}

TEST_F(XmlSignTest, DeclarationIsKeptOnlyWhenGiven) {
  const std::string comDeclaracao = AssinarNFCe(std::string(kDeclaracao) + testsupport::AmostraNFCe());
  EXPECT_EQ(comDeclaracao.rfind(std::string(kDeclaracao) + "<NFe", 0), 0u) << comDeclaracao.substr(0, 80);
  EXPECT_EQ(Ocorrencias(comDeclaracao, "<?xml"), 1u);

  // A declaration naming another encoding is dropped, not rewritten as UTF-8, so the output begins
  // directly with `<NFe`.
  const std::string outraCodificacao =
      AssinarNFCe("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + testsupport::AmostraNFCe());
  EXPECT_EQ(outraCodificacao.rfind("<NFe", 0), 0u);
}

TEST_F(XmlSignTest, IndentedInputIsSignedAsEmitted) {
  // Line breaks go before the digest: the emitted text must still match it.
  std::string indentado = testsupport::AmostraNFCe(2);
  // CR LF goes in here and plain LF in the next step, so both kinds of line end must be removed,
  // along with the text still being verifiable afterwards.
  indentado = Trocar(indentado, "<ide>", "\r\n  <ide>");
  indentado = Trocar(indentado, "<natOp>VENDA</natOp>", "\n    <natOp>VENDA</natOp>\n");
  const std::string assinado = AssinarNFCe(indentado);
  EXPECT_EQ(assinado.find_first_of("\r\n"), std::string::npos);
  std::string msg;
  EXPECT_TRUE(ssl_->VerificarAssinatura(assinado, msg, "infNFe")) << msg;
  std::string saida;
  EXPECT_TRUE(XmlsecAceita(assinado, "infNFe", saida)) << saida;
}

TEST_F(XmlSignTest, NonAsciiTextSurvivesSigning) {
  const std::string xml = Trocar(testsupport::AmostraNFCe(), "PRODUTO 1", "PÃO FRANCÊS");
  const std::string assinado = AssinarNFCe(xml);
  // Compares raw bytes, so letters turned into character references such as `&#xC3;` would fail
  // here even though the XML would mean the same.
  EXPECT_NE(assinado.find("PÃO FRANCÊS"), std::string::npos);
  std::string saida;
  EXPECT_TRUE(XmlsecAceita(assinado, "infNFe", saida)) << saida;
}

TEST_F(XmlSignTest, VerificationOfUntouchedAndTamperedDocuments) {
  const std::string assinado = AssinarNFCe(testsupport::AmostraNFCe(2));
  std::string msg;
  EXPECT_TRUE(ssl_->VerificarAssinatura(assinado, msg, "infNFe")) << msg;
  EXPECT_EQ(msg, "");
  EXPECT_TRUE(ssl_->CertificadoLido()) << "the check leaves the facade's certificate loaded";

  // Tampering after signing leaves DigestValue as it was, so the digest recomputed over infNFe no
  // longer equals it and the message can name the altered element.
  const std::string conteudoAlterado = Trocar(assinado, "<vNF>20.00</vNF>", "<vNF>2.00</vNF>");
  EXPECT_FALSE(ssl_->VerificarAssinatura(conteudoAlterado, msg, "infNFe"));
  EXPECT_EQ(msg, "DigestValue não confere. Conteúdo de \"infNFe\" foi alterado");
  std::string saida;
  EXPECT_FALSE(XmlsecAceita(conteudoAlterado, "infNFe", saida));

  // A changed SignatureValue (first Base64 character replaced) fails without a message.
  const size_t p = assinado.find("<SignatureValue>") + std::string("<SignatureValue>").size();
  std::string assinaturaAlterada = assinado;
  // Swaps one Base64 letter for another, so the value keeps its length and still decodes. The
  // failure then comes from the signature check and not from reading the text.
  assinaturaAlterada[p] = assinaturaAlterada[p] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(ssl_->VerificarAssinatura(assinaturaAlterada, msg, "infNFe"));
  // The infNFe content is untouched, so the digest comparison has nothing to report. The variable
  // still held the digest message from the check above, which means the call also has to clear it.
  EXPECT_EQ(msg, "");
  EXPECT_FALSE(XmlsecAceita(assinaturaAlterada, "infNFe", saida));
}

TEST_F(XmlSignTest, DigestValueWithExtraBytesAroundTheDigestFails) {
  const std::string assinado = AssinarNFCe(testsupport::AmostraNFCe());
  const size_t inicio = assinado.find("<DigestValue>") + std::string("<DigestValue>").size();
  const size_t fim = assinado.find("</DigestValue>");
  const std::string digest = dfe::DecodificarBase64(assinado.substr(inicio, fim - inicio));
  std::string comSobra = assinado;
  // The true digest is still inside the decoded value, so a comparison that merely searched for
  // it, or ignored the excess, would accept this. A 20-byte SHA-1 digest, for example, becomes 24
  // bytes and must be refused.
  comSobra.replace(inicio, fim - inicio, dfe::CodificarBase64("XX" + digest + "YY"));
  std::string msg;
  EXPECT_FALSE(ssl_->VerificarAssinatura(comSobra, msg, "infNFe"));
  EXPECT_EQ(msg, "DigestValue não confere. Conteúdo de \"infNFe\" foi alterado");
}

TEST_F(XmlSignTest, AnEmptyOrMalformedDigestValueIsReportedAsAnEmptyHash) {
  const std::string assinado = AssinarNFCe(testsupport::AmostraNFCe());
  const size_t inicio = assinado.find("<DigestValue>") + std::string("<DigestValue>").size();
  const size_t fim = assinado.find("</DigestValue>");
  // None of the three yields a single byte: the first is padding only, the second has one
  // character and so just 6 bits, and the last is empty. They must be told apart from a digest
  // that merely differs, which has the message about altered content.
  for (const char* digest : {"====", "A===", ""}) {
    std::string malformado = assinado;
    malformado.replace(inicio, fim - inicio, digest);
    std::string msg;
    EXPECT_FALSE(ssl_->VerificarAssinatura(malformado, msg, "infNFe")) << digest;
    EXPECT_EQ(msg, "Hash vazio") << digest;
  }
}

TEST_F(XmlSignTest, EventIsSignedInsideEvento) {
  const std::string evento =
      "<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><infEvento "
      "Id=\"ID1101113524051122233300018165001000000123112345678001\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb>"
      "<CNPJ>11222333000181</CNPJ><chNFe>35240511222333000181650010000001231123456780</chNFe>"
      "<dhEvento>2024-05-10T10:05:00-03:00</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
      "<verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Cancelamento</descEvento>"
      "<nProt>135240000000001</nProt><xJust>Venda cancelada a pedido do cliente</xJust></detEvento>"
      "</infEvento></evento>";
  // Nothing in signing is tied to NFe: the two names choose the element that receives the
  // Signature and the one that is signed. The same infEvento name has to be given to both checks.
  const std::string assinado = ssl_->Assinar(evento, "evento", "infEvento");
  EXPECT_TRUE(assinado.ends_with("</Signature></evento>"));
  EXPECT_NE(assinado.find("URI=\"#ID1101113524051122233300018165001000000123112345678001\""), std::string::npos);
  std::string saida;
  EXPECT_TRUE(XmlsecAceita(assinado, "infEvento", saida)) << saida;
  std::string msg;
  EXPECT_TRUE(ssl_->VerificarAssinatura(assinado, msg, "infEvento")) << msg;
}

TEST_F(XmlSignTest, SigningErrors) {
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl_->Assinar(testsupport::AmostraNFCe(), "NFeInexistente", "infNFe"); }),
            "Nenhum elemento encontrado");
  // Only the beginning is compared, since what follows the arrow is the XML parser's own
  // description.
  EXPECT_EQ(dfe_test::MensagemDe([&] {
              ssl_->Assinar("<NFe><infNFe Id=\"NFe1\">sem fim", "NFe", "infNFe");
            }).rfind("Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> ", 0),
            0u);
}

TEST_F(XmlSignTest, SignaturePrefixArgumentsChangeNothing) {
  const std::string normal = AssinarNFCe(testsupport::AmostraNFCe());
  // The prefix and its namespace declaration are accepted as arguments, yet Signature is still
  // written without a prefix.
  const std::string comPrefixo = ssl_->Assinar(testsupport::AmostraNFCe(), "NFe", "infNFe", "ds:Signature",
                                               "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"");
  EXPECT_EQ(normal, comPrefixo);
}

TEST_F(XmlSignTest, HostSigningHookReplacesTheStrategy) {
  // The hook gets the text by reference. When it changes that text, the result is returned as it
  // stands, with no signature added.
  ssl_->SetAntesDeAssinar([](std::string& xml, const std::string& docElement, const std::string& infElement,
                             const std::string&, const std::string&, const std::string&) {
    xml = "<assinado pelo=\"host\" doc=\"" + docElement + "\" inf=\"" + infElement + "\"/>";
  });
  EXPECT_EQ(AssinarNFCe(testsupport::AmostraNFCe()), "<assinado pelo=\"host\" doc=\"NFe\" inf=\"infNFe\"/>");

  // Takes the place of the first hook. It leaves the text alone, and the facade then signs as
  // usual.
  ssl_->SetAntesDeAssinar([](std::string&, const std::string&, const std::string&, const std::string&,
                             const std::string&, const std::string&) {});
  EXPECT_NE(AssinarNFCe(testsupport::AmostraNFCe()).find("<SignatureValue>"), std::string::npos);
}

TEST_F(XmlSignTest, SchemaValidation) {
  const std::string schema = dfe_test::Schema("nfe_v4.00.xsd");
  std::string msg;
  EXPECT_TRUE(ssl_->Validar(AssinarNFCe(testsupport::AmostraNFCe(2)), schema, msg)) << msg;
  EXPECT_EQ(msg, "");

  // The change is made before signing, so the signature fits the document and only the schema has
  // a reason to refuse it.
  const std::string invalido = AssinarNFCe(Trocar(testsupport::AmostraNFCe(), "<mod>65</mod>", "<mod>99</mod>"));
  EXPECT_FALSE(ssl_->Validar(invalido, schema, msg));
  EXPECT_EQ(msg.rfind(" --> 1840 - ", 0), 0u) << msg;
  EXPECT_NE(msg.find("mod"), std::string::npos) << msg;

  // Malformed XML makes Validar return false with the message, whereas Assinar throws the same
  // message as an exception.
  EXPECT_FALSE(ssl_->Validar("<NFe><semFim>", schema, msg));
  EXPECT_EQ(msg.rfind("Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> ", 0), 0u) << msg;
}

TEST_F(XmlSignTest, SchemaFileErrors) {
  std::string msg;
  // A missing file and an empty path throw, because there is no schema to validate with. A file
  // that exists but isn't a schema is reported through the return value and msg, as the last case
  // shows.
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl_->Validar("<a/>", pasta_.File("nao-existe.xsd"), msg); }),
            "Arquivo \r\n" + pasta_.File("nao-existe.xsd") + "\r\nNão encontrado");
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl_->Validar("<a/>", "", msg); }), "Arquivo de Schema não especificado");

  util::WriteFileAtomic(pasta_.File("ruim.xsd"), "<naoSouSchema/>");
  EXPECT_FALSE(ssl_->Validar("<a/>", pasta_.File("ruim.xsd"), msg));
  EXPECT_EQ(msg.rfind("Erro: Schema inválido --> ", 0), 0u) << msg;
}

// Parsed schemas are kept between validations; a schema file rewritten meanwhile is read again.
TEST_F(XmlSignTest, RewrittenSchemaFileIsReadAgain) {
  const std::string arquivo = pasta_.File("raiz.xsd");
  // Builds a schema that allows one root element with the given name, so which document passes
  // tells which version of the file was used.
  auto schemaDe = [](const std::string& raiz) {
    return "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"" + raiz +
           "\" type=\"xs:string\"/></xs:schema>";
  };
  std::string msg;
  util::WriteFileAtomic(arquivo, schemaDe("a"));
  EXPECT_TRUE(ssl_->Validar("<a/>", arquivo, msg)) << msg;
  // Repeats the validation on an unchanged file, so that a schema kept from the first call has to
  // give the same answer.
  EXPECT_TRUE(ssl_->Validar("<a/>", arquivo, msg)) << msg;
  EXPECT_FALSE(ssl_->Validar("<outro/>", arquivo, msg));

  util::WriteFileAtomic(arquivo, schemaDe("outro"));
  // Both answers must flip after the rewrite: a stale schema would still refuse `<outro/>` and
  // accept `<a/>`.
  EXPECT_TRUE(ssl_->Validar("<outro/>", arquivo, msg)) << msg;
  EXPECT_FALSE(ssl_->Validar("<a/>", arquivo, msg));

  // A broken rewrite must be reported too, instead of falling back on the last schema that could
  // be read.
  util::WriteFileAtomic(arquivo, "<naoSouSchema/>");
  EXPECT_FALSE(ssl_->Validar("<outro/>", arquivo, msg));
  EXPECT_EQ(msg.rfind("Erro: Schema inválido --> ", 0), 0u) << msg;
}

TEST_F(XmlSignTest, ExternalEntityIsNeverRead) {
  util::WriteFileAtomic(pasta_.File("segredo.txt"), "SEGREDO-LOCAL");
  // The entity points to a local file with a recognisable text. If the parser expanded it, that
  // text would end up in natOp and so in the signed document.
  const std::string xxe = "<?xml version=\"1.0\"?><!DOCTYPE NFe [<!ENTITY xxe SYSTEM \"file://" +
                          pasta_.File("segredo.txt") +
                          "\">]><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\">"
                          "<natOp>&xxe;</natOp></infNFe></NFe>";
  // Both outcomes are allowed: signing may go on without the file's content or refuse the
  // document. What counts is that the text appears neither in the result nor in the error. An
  // exception of another type would escape and fail the test.
  try {
    const std::string assinado = AssinarNFCe(xxe);
    EXPECT_EQ(assinado.find("SEGREDO-LOCAL"), std::string::npos) << assinado;
  } catch (const EZOViDFeException& e) {
    EXPECT_EQ(std::string(e.what()).find("SEGREDO-LOCAL"), std::string::npos);
  }
  std::string msg;
  // Validation and verification parse the text on their own paths, so each is tried too, and their
  // messages are searched because an error text could quote the content.
  EXPECT_FALSE(ssl_->Validar(xxe, dfe_test::Schema("nfe_v4.00.xsd"), msg));
  EXPECT_EQ(msg.find("SEGREDO-LOCAL"), std::string::npos) << msg;
  EXPECT_FALSE(ssl_->VerificarAssinatura(xxe, msg, "infNFe"));
  EXPECT_EQ(msg.find("SEGREDO-LOCAL"), std::string::npos) << msg;
}

}  // namespace
