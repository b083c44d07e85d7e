/*
 * Pins the text of the unsigned Signature element and the lookup of the value its Reference points
 * to. Both functions work on plain strings, so the tests need no certificate or key. ExtrairURI
 * yields a bare Id such as kChave, and MontarElementoAssinatura takes such a value and adds the
 * `#`. Whole strings are compared where the layout matters and fragments where only the algorithm
 * changes.
 */
#include "dfe/xml_sign_skeleton.h"

#include <gtest/gtest.h>

#include "dfe/base/dfe_exception.h"
#include "testsupport/thrown_message.h"

namespace dfe {
namespace {

// The expected element below spells this value out again, so the two must change together.
const std::string kChave = "NFe35240511222333000181650010000001231123456788";

// The pieces join without any blank or line break between elements. DigestValue, SignatureValue
// and X509Certificate stay empty here, as slots for values that are known only when signing.
const std::string kSha1ComCertificado =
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

TEST(MontarElementoAssinatura, Sha1WithTheCertificateSlot) {
  EXPECT_EQ(MontarElementoAssinatura(kChave, true, "", dgstSHA1), kSha1ComCertificado);
  // Digests other than SHA-256 and SHA-512 take the SHA-1 identifiers.
  EXPECT_EQ(MontarElementoAssinatura(kChave, true, "", dgstMD5), kSha1ComCertificado);
}

// An empty id gives `URI=""`, which in XML signatures means the whole document, and not a lone
// `#`. The Id text goes in exactly as given, so the caller supplies its leading blank. Without the
// certificate slot KeyInfo remains, but empty.
TEST(MontarElementoAssinatura, Sha256WithoutCertificateAndWithAnEmptyUri) {
  EXPECT_EQ(MontarElementoAssinatura("", false, " Id=\"Ass1\"", dgstSHA256),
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

// The signature and digest identifiers have different bases, `xmldsig-more` and `xmlenc`, so one
// can't be derived from the other by swapping the ending.
TEST(MontarElementoAssinatura, Sha512Identifiers) {
  const std::string xml = MontarElementoAssinatura("x", false, "", dgstSHA512);
  EXPECT_NE(xml.find("Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha512\" />"), std::string::npos);
  EXPECT_NE(xml.find("Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha512\" />"), std::string::npos);
  EXPECT_NE(xml.find("<Reference URI=\"#x\">"), std::string::npos);
}

// An empty attribute name means Id. An element or attribute that isn't there gives an empty
// string, not an exception.
TEST(ExtrairURI, ValueOfTheAttributeAfterTheElement) {
  const std::string xml = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"" + kChave +
                          "\"><ide/></infNFe></NFe>";
  EXPECT_EQ(ExtrairURI(xml, "infNFe", ""), kChave);
  EXPECT_EQ(ExtrairURI(xml, "infNFe", "Id"), kChave);
  EXPECT_EQ(ExtrairURI(xml, "infNFe", "versao"), "4.00");
  EXPECT_EQ(ExtrairURI(xml, "infEvento", ""), "");
  EXPECT_EQ(ExtrairURI(xml, "infNFe", "Nada"), "");
  // The search starts at the element: an earlier Id belongs to another element.
  EXPECT_EQ(ExtrairURI("<a Id=\"A1\"><b Id=\"B2\"/></a>", "b", ""), "B2");
}

// An attribute that is present but badly quoted throws, unlike an absent one. `Id=NFe123` has no
// opening quote, while `Id="NFe123>` opens one that is never closed, and each case has its own
// message.
TEST(ExtrairURI, MissingQuotesAreReported) {
  using testsupport::ThrownMessage;
  EXPECT_EQ(ThrownMessage<EZOViDFeException>([] { ExtrairURI("<infNFe Id=NFe123>", "infNFe", ""); }, "sem erro"),
            "Não encontrei inicio do URI: aspas inicial");
  EXPECT_EQ(ThrownMessage<EZOViDFeException>([] { ExtrairURI("<infNFe Id=\"NFe123>", "infNFe", ""); }, "sem erro"),
            "Não encontrei inicio do URI: aspas final");
}

}  // namespace
}  // namespace dfe
