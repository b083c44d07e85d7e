/*
 * Compares the output of the XML signature helpers with literal text, so a change in attribute
 * order, spacing or an algorithm identifier fails here. The element builder is run with SHA-1,
 * MD5, SHA-256 and SHA-512, with and without the certificate block. The lookup tests use small XML
 * texts and pin what is returned or thrown when a tag, attribute or quote is missing. The CSRT
 * hash is checked against fixed vectors. The tests share no changing state, so their order does
 * not matter.
 */
#include "dfe/base/assinatura_xml.h"

#include <gtest/gtest.h>

#include "dfe/base/dfe_exception.h"
#include "dfe/base/hash_csrt.h"

namespace dfe {
namespace {

// Digest, signature and certificate values stay empty: the skeleton only holds their places. The
// literals join with no line breaks between tags, and each self-closing tag has a space before its
// slash; both are part of the compared text.
const std::string kSha1Completo =
    "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
    "<SignedInfo>"
    "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
    "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
    "<Reference URI=\"#NFe35240511222333000181650010000001231123456788\">"
    "<Transforms>"
    "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
    "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
    "</Transforms>"
    "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" />"
    "<DigestValue></DigestValue>"
    "</Reference>"
    "</SignedInfo>"
    "<SignatureValue></SignatureValue>"
    "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo>"
    "</Signature>";

TEST(MontarElementoAssinatura, EsqueletoSha1ComCertificado) {
  EXPECT_EQ(MontarElementoAssinatura("NFe35240511222333000181650010000001231123456788", true, "",
                                     TSSLDgst::dgstSHA1),
            kSha1Completo);
  // Digests other than SHA-256/512 give the SHA-1 identifiers as well.
  EXPECT_EQ(MontarElementoAssinatura("NFe35240511222333000181650010000001231123456788", true, "",
                                     TSSLDgst::dgstMD5),
            kSha1Completo);
}

// The third argument goes in verbatim after xmlns, so it brings its own leading space. An empty
// URI gives no '#', which in XML Signature refers to the whole document. With the flag false,
// KeyInfo stays but holds no X509Data.
TEST(MontarElementoAssinatura, EsqueletoSha256SemCertificadoEURIVazio) {
  EXPECT_EQ(MontarElementoAssinatura("", false, " Id=\"Ass1\"", TSSLDgst::dgstSHA256),
            "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"Ass1\">"
            "<SignedInfo>"
            "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
            "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\" />"
            "<Reference URI=\"\">"
            "<Transforms>"
            "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
            "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
            "</Transforms>"
            "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\" />"
            "<DigestValue></DigestValue>"
            "</Reference>"
            "</SignedInfo>"
            "<SignatureValue></SignatureValue>"
            "<KeyInfo></KeyInfo>"
            "</Signature>");
}

TEST(MontarElementoAssinatura, Sha512) {
  // The signature identifier comes from the xmldsig-more namespace and the digest one from xmlenc,
  // so both are looked for.
  const std::string xml = MontarElementoAssinatura("x", false, "", TSSLDgst::dgstSHA512);
  EXPECT_NE(xml.find("Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha512\" />"), std::string::npos);
  EXPECT_NE(xml.find("Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha512\" />"), std::string::npos);
  EXPECT_NE(xml.find("<Reference URI=\"#x\">"), std::string::npos);
}

// The match needs the opening '<' and ignores case; the bare word in running text does not count.
TEST(ContemAssinaturaXML, ProcuraSignatureSemCaixa) {
  EXPECT_TRUE(ContemAssinaturaXML("<NFe><infNFe/><Signature xmlns=\"x\"/></NFe>"));
  EXPECT_TRUE(ContemAssinaturaXML("<SIGNATURE>"));
  EXPECT_FALSE(ContemAssinaturaXML("<NFe><infNFe/></NFe>"));
  EXPECT_FALSE(ContemAssinaturaXML("Signature sem tag"));
}

TEST(ExtrairURI, ValorDoAtributoDoElemento) {
  const std::string xml =
      "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" "
      "Id=\"NFe35240511222333000181650010000001231123456788\"><ide/></infNFe></NFe>";
  EXPECT_EQ(ExtrairURI(xml, "infNFe"), "NFe35240511222333000181650010000001231123456788");
  // Leaving out the attribute looks for Id; leaving out the element as well still finds the same
  // value.
  EXPECT_EQ(ExtrairURI(xml, "infNFe", "Id"), "NFe35240511222333000181650010000001231123456788");
  EXPECT_EQ(ExtrairURI(xml), "NFe35240511222333000181650010000001231123456788");
  EXPECT_EQ(ExtrairURI(xml, "infNFe", "versao"), "4.00");
  // An absent element or attribute gives an empty string, not an exception.
  EXPECT_EQ(ExtrairURI(xml, "infEvento"), "");
  EXPECT_EQ(ExtrairURI(xml, "infNFe", "Nada"), "");
  // The search starts at the element: an earlier Id belongs to another element.
  EXPECT_EQ(ExtrairURI("<a Id=\"A1\"><b Id=\"B2\"/></a>", "b"), "B2");
}

TEST(ExtrairURI, AspasQueFaltam) {
  try {
    ExtrairURI("<infNFe Id=NFe123>", "infNFe");
    // FAIL keeps a call that returns normally from passing as a success.
    FAIL();
  } catch (const EZOViDFeException& e) {
    EXPECT_STREQ(e.what(), "Não encontrei inicio do URI: aspas inicial");
  }
  try {
    ExtrairURI("<infNFe Id=\"NFe123>", "infNFe");
    FAIL();
  } catch (const EZOViDFeException& e) {
    EXPECT_STREQ(e.what(), "Não encontrei inicio do URI: aspas final");
  }
}

TEST(ObterHashCSRT, VetorConhecido) {
  EXPECT_EQ(ObterHashCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO",
                          "41180678393592000146558900000006041028190697"),
            "aWv6LeEM4X6u4+qBI2OYZ8grigw=");
  // Accented characters are hashed as their Windows-1252 bytes.
  EXPECT_EQ(ObterHashCSRT("CSRTçã", "123"), "rrJTlpCyHiXP5F/Mi8W2jUKip5g=");
  // Empty input is still hashed: a 20-byte digest takes 28 Base64 characters, padding included.
  EXPECT_EQ(ObterHashCSRT("", "").size(), 28u);
}

}  // namespace
}  // namespace dfe
