// The signature values and the skeleton of the enveloped signature, down to a real signature
// made and checked by xmlsec1 over a document holding the skeleton.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dfe/layout/signature.h"
#include "testsupport/temp_dir.h"
#include "testsupport/test_certificates.h"
#include "util/files.h"

namespace pcn {
namespace {

// The document's Id is "NFe" plus this key and the signature's URI is "#" plus that Id, so both
// are built from this one constant; if they differed, xmlsec1 could not resolve the reference.
const std::string kChave = "41240611222333000181650010000000011000000015";

// Gives the exact text expected from GerarXML, compared character by character, so element order,
// attribute order and the absence of white space all count. An empty value is expected as a start
// and end tag pair, as in <DigestValue></DigestValue>, not as a self-closed tag.
std::string Esqueleto(const std::string& uri, const std::string& digest, const std::string& assinatura,
                      const std::string& certificado) {
  return "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
         "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
         "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
         "<Reference URI=\"" +
         uri +
         "\"><Transforms>"
         "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
         "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
         "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
         "<DigestValue>" +
         digest +
         "</DigestValue></Reference></SignedInfo>"
         "<SignatureValue>" +
         assinatura +
         "</SignatureValue>"
         "<KeyInfo><X509Data><X509Certificate>" +
         certificado +
         "</X509Certificate></X509Data></KeyInfo>"
         "</Signature>";
}

TEST(Signature, EmptySkeleton) {
  TSignature assinatura;
  assinatura.URI = "#NFe" + kChave;
  // Empty digest, signature and certificate count as success and raise no alert, because the
  // skeleton is written before they exist.
  ASSERT_TRUE(assinatura.GerarXML());
  EXPECT_EQ(assinatura.Gerador.ArquivoFormatoXML, Esqueleto("#NFe" + kChave, "", "", ""));
  EXPECT_TRUE(assinatura.Gerador.ListaDeAlertas.empty());

  // A second call writes the same text again, not a doubled one.
  ASSERT_TRUE(assinatura.GerarXML());
  EXPECT_EQ(assinatura.Gerador.ArquivoFormatoXML, Esqueleto("#NFe" + kChave, "", "", ""));
}

// The samples hold "+", "/" and "=", the base64 characters beyond letters and digits, to show that
// they come out neither escaped nor trimmed.
TEST(Signature, ValuesAreWrittenUnchanged) {
  TSignature assinatura;
  assinatura.URI = "#NFe" + kChave;
  assinatura.DigestValue = "q1w2+e3r/4t5=";
  assinatura.SignatureValue = "YWJj+/ZGVm==";
  // A certificate of realistic size (a real one is well over a thousand characters).
  assinatura.X509Certificate = std::string(3000, 'M') + "==";
  EXPECT_TRUE(assinatura.GerarXML());
  EXPECT_EQ(assinatura.Gerador.ArquivoFormatoXML,
            Esqueleto("#NFe" + kChave, "q1w2+e3r/4t5=", "YWJj+/ZGVm==", assinatura.X509Certificate));
}

// An oversized value is reported but not cut: at 10001 characters GerarXML returns false and adds
// one alert, yet the text still holds the whole certificate.
TEST(Signature, OversizedValueIsWrittenWithAnAlert) {
  TSignature assinatura;
  assinatura.X509Certificate = std::string(10001, 'A');
  EXPECT_FALSE(assinatura.GerarXML());
  ASSERT_EQ(assinatura.Gerador.ListaDeAlertas.size(), 1u);
  EXPECT_NE(assinatura.Gerador.ListaDeAlertas[0].find("X509 Certificate"), std::string::npos);
  EXPECT_NE(assinatura.Gerador.ArquivoFormatoXML.find(assinatura.X509Certificate), std::string::npos);
  // The alert list is kept between calls.
  assinatura.X509Certificate.clear();
  // The certificate is now empty and adds no alert of its own; the result stays false because of
  // the alert left by the first call.
  EXPECT_FALSE(assinatura.GerarXML());
}

TEST(Signature, AssignCopiesTheValuesButNotTheWriter) {
  TSignature origem;
  origem.URI = "#NFe1";
  origem.DigestValue = "d";
  origem.SignatureValue = "s";
  origem.X509Certificate = "c";
  ASSERT_TRUE(origem.GerarXML());

  TSignature destino;
  // The target's writer is filled beforehand so that a change made by Assign would show: origem
  // has generated text of its own, which must not replace this one.
  destino.Gerador.ArquivoFormatoXML = "saida anterior";
  destino.Gerador.ListaDeAlertas.push_back("alerta anterior");
  destino.Assign(origem);
  EXPECT_EQ(destino.URI, "#NFe1");
  EXPECT_EQ(destino.DigestValue, "d");
  EXPECT_EQ(destino.SignatureValue, "s");
  EXPECT_EQ(destino.X509Certificate, "c");
  EXPECT_EQ(destino.Gerador.ArquivoFormatoXML, "saida anterior");
  EXPECT_EQ(destino.Gerador.ListaDeAlertas.size(), 1u);

  // The copy constructor also leaves the writer behind: origem holds generated XML, but the copy
  // starts with an empty output.
  const TSignature copia(origem);
  EXPECT_EQ(copia.URI, "#NFe1");
  EXPECT_TRUE(copia.Gerador.ArquivoFormatoXML.empty());

  // Clear empties the four values of destino, and origem keeps its URI, so the two objects share
  // no state after Assign.
  destino.Clear();
  EXPECT_TRUE(destino.URI.empty() && destino.DigestValue.empty() && destino.SignatureValue.empty() &&
              destino.X509Certificate.empty());
  EXPECT_EQ(origem.URI, "#NFe1");
}

// Returns the text between the first `a` and the next `b` after it, or an empty string when either
// is absent. With "<a>x</a>", "<a>" and "</a>", i is 0 and j is 4, so one character is taken from
// position 3: "x".
std::string Entre(const std::string& texto, const std::string& a, const std::string& b) {
  const auto i = texto.find(a);
  if (i == std::string::npos) return {};
  const auto j = texto.find(b, i + a.size());
  return j == std::string::npos ? std::string() : texto.substr(i + a.size(), j - i - a.size());
}

// The signature is placed after infNFe, as its sibling, so filling in its values does not alter
// the element that the reference digests.
std::string Documento(const std::string& assinatura) {
  return "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe" + kChave +
         "\" versao=\"4.00\"><ide><cUF>41</cUF><natOp>VENDA &amp; TROCA</natOp></ide></infNFe>" + assinatura + "</NFe>";
}

// Runs xmlsec1 over the file: 0 when it signed or verified.
int Xmlsec(const std::string& comando, const std::string& opcoes, const std::string& arquivo) {
  // With no DTD loaded, xmlsec1 must be told that Id is the identifier attribute of infNFe, or
  // "#NFe..." would point to nothing. Its output is discarded, so the exit status is the sole
  // result.
  return std::system(
      ("xmlsec1 " + comando + " --id-attr:Id infNFe " + opcoes + " " + arquivo + " >/dev/null 2>&1").c_str());
}

// The skeleton is a template xmlsec1 signs; the values read back from the signed document and
// written again by TSignature give a document whose signature still verifies.
TEST(Signature, SkeletonSignedAndRewrittenVerifies) {
  testsupport::TempDir pasta;
  const auto& certificado = testsupport::TestCertificates::Shared().eCnpj;
  util::WriteFileAtomic(pasta.File("chave.pem"), certificado.KeyPem());
  util::WriteFileAtomic(pasta.File("cert.pem"), certificado.CertPem());

  TSignature esqueleto;
  esqueleto.URI = "#NFe" + kChave;
  ASSERT_TRUE(esqueleto.GerarXML());
  util::WriteFileAtomic(pasta.File("modelo.xml"), Documento(esqueleto.Gerador.ArquivoFormatoXML));
  // The certificate listed after the key is loaded with it, which lets xmlsec1 fill in
  // X509Certificate as well. A missing xmlsec1 also stops the test here, so the later nonzero
  // check cannot pass for that reason.
  ASSERT_EQ(Xmlsec("--sign",
                   "--privkey-pem " + pasta.File("chave.pem") + "," + pasta.File("cert.pem") + " --output " +
                       pasta.File("assinado.xml"),
                   pasta.File("modelo.xml")),
            0);
  const std::string assinado = util::ReadTextFile(pasta.File("assinado.xml"));

  TSignature lida;
  lida.URI = "#NFe" + kChave;
  // DigestValue lies inside SignedInfo, which the signature covers, so it has to return exactly as
  // xmlsec1 wrote it, including any line breaks.
  lida.DigestValue = Entre(assinado, "<DigestValue>", "</DigestValue>");
  lida.SignatureValue = Entre(assinado, "<SignatureValue>", "</SignatureValue>");
  lida.X509Certificate = Entre(assinado, "<X509Certificate>", "</X509Certificate>");
  // Entre gives an empty string for a tag it cannot find, so the test stops here instead of
  // verifying a document without values.
  ASSERT_FALSE(lida.SignatureValue.empty());
  ASSERT_GT(lida.X509Certificate.size(), 999u);
  EXPECT_TRUE(lida.GerarXML());

  const std::string reescrito = pasta.File("reescrito.xml");
  util::WriteFileAtomic(reescrito, Documento(lida.Gerador.ArquivoFormatoXML));
  const std::string cert = "--pubkey-cert-pem " + pasta.File("cert.pem");
  EXPECT_EQ(Xmlsec("--verify", cert, reescrito), 0);

  // The same values over a changed document no longer verify.
  std::string alterado = Documento(lida.Gerador.ArquivoFormatoXML);
  // infNFe comes before the signature, so the first "VENDA" is the one in natOp. Changing it
  // alters the digested element while the stored digest stays the same, and verification must
  // fail.
  alterado.replace(alterado.find("VENDA"), 5, "DOACAO");
  util::WriteFileAtomic(reescrito, alterado);
  EXPECT_NE(Xmlsec("--verify", cert, reescrito), 0);
}

}  // namespace
}  // namespace pcn
