// The signer canonicalises the signed element where it stands and writes the signature into
// the text it was given; its output must stay byte for byte what signing gave when it
// canonicalised copies and wrote the whole document out.
#include "dfe/dfe_ssl.h"
#include "dfe/xml_libxml2.h"
#include "dfe/xml_sign_libxml2.h"
#include "previous_signing.h"
#include "ssl_test_support.h"
#include "testsupport/sample_nfce.h"
#include "testsupport/test_certificates.h"
#include "util/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using testsupport::TestCertificates;

namespace {

// Changes the first occurrence only. A missing `from` fails the test but returns the text
// unchanged, so the remaining rows still run. Without the check, a row whose search text no longer
// occurs in the sample would sign the plain document and test nothing; without the guard,
// `replace` at `npos` would throw.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string NFCe(const std::string& from, const std::string& to) {
  return Replaced(testsupport::AmostraNFCe(2), from, to);
}

// Both start tags are search texts for Replaced, so they must match the sample character for
// character, attribute order and the access key included. They reach up to the closing `>`, so
// that a row can rewrite the whole tag.
const char kNFeStart[] = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">";
const char kInfNFeStart[] = "<infNFe versao=\"4.00\" Id=\"NFe35240511222333000181650010000001231123456780\">";

// Rows fill this by position, so the field order matters. The defaults suit an NFC-e, which lets
// most rows give just a name and a text.
struct Document {
  const char* name;
  std::string xml;
  std::string docElement = "NFe";
  std::string infElement = "infNFe";
  // Holds the whole attribute with its leading blank, as in ` Id="Assinatura-1"`, not the bare
  // value.
  std::string idSignature = "";
};

// Needs a working signer because the "already signed" row is the signer's own output fed back in
// as input.
std::vector<Document> Documents(TDFeSSLXmlSignLibXml2& signer) {
  const std::string evento =
      "<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><infEvento Id=\"ID1101113524\">"
      "<cOrgao>35</cOrgao><tpEvento>110111</tpEvento><detEvento versao=\"1.00\"><descEvento>Cancelamento"
      "</descEvento><xJust>Venda cancelada a pedido do cliente</xJust></detEvento></infEvento></evento>";
  // Most rows vary one detail of how the XML is written. They matter where text kept as given and
  // text written out from the parsed tree could differ: `&quot;` and `"` in an element,
  // `<vOutro/>` and `<vOutro></vOutro>`, or `'1'` and `"1"` parse to the same content but are
  // different bytes. The prefixed row still relies on the names NFe and infNFe, since elements are
  // looked up without their prefix.
  return {
      {"plain NFC-e", testsupport::AmostraNFCe(3)},
      {"UTF-8 declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + testsupport::AmostraNFCe(2)},
      {"other declaration", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + testsupport::AmostraNFCe(2)},
      {"declaration with standalone",
       "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n" + testsupport::AmostraNFCe(2)},
      {"indented with line breaks", NFCe("<ide>", "\r\n  <ide>\n    ")},
      {"more namespaces on the document element",
       NFCe(kNFeStart,
            "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:a=\"urn:a\">")},
      {"namespace declared again on the signed element",
       NFCe(kInfNFeStart,
            "<infNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\" "
            "Id=\"NFe35240511222333000181650010000001231123456780\">")},
      {"namespace after an attribute", NFCe(kInfNFeStart,
                                            "<infNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                                            "Id=\"NFe35240511222333000181650010000001231123456780\">")},
      {"prefixed elements",
       "<n:NFe xmlns:n=\"http://www.portalfiscal.inf.br/nfe\"><n:infNFe Id=\"NFe1\"><n:a>1</n:a></n:infNFe></n:NFe>"},
      {"escapes the writer keeps", NFCe("PRODUTO 1", "A &amp; B &lt;C&gt; \"D\" 'E'")},
      {"escapes the writer changes", NFCe("PRODUTO 1", "A &quot;B&quot; &#39;C&#39; &apos;D&apos; &#233; &#xE9;")},
      {"greater-than sign in text", NFCe("PRODUTO 1", "A > B")},
      {"tab in text", NFCe("PRODUTO 1", "A\tB")},
      {"non-ASCII text", NFCe("PRODUTO 1", "PÃO FRANCÊS")},
      {"non-ASCII attribute", NFCe("<det nItem=\"1\">", "<det nItem=\"1\" x=\"ção\">")},
      {"escapes in an attribute", NFCe("<det nItem=\"1\">", "<det nItem=\"1\" x=\"&lt;&gt;&amp;&quot;'\">")},
      {"tab in an attribute", NFCe("<det nItem=\"1\">", "<det nItem=\"1\" x=\"a\tb\">")},
      {"single-quoted attribute", NFCe("<det nItem=\"1\">", "<det nItem='1'>")},
      {"blanks inside tags", NFCe("<det nItem=\"1\">", "<det  nItem = \"1\" >")},
      {"blank before the end of an end tag", NFCe("</ide>", "</ide >")},
      {"self-closing element", NFCe("<vOutro>0.00</vOutro>", "<vOutro/>")},
      {"empty element with an end tag", NFCe("<vOutro>0.00</vOutro>", "<vOutro></vOutro>")},
      {"comment", NFCe("<ide>", "<!-- ide --><ide>")},
      {"CDATA section", NFCe("PRODUTO 1", "<![CDATA[A & B]]>")},
      {"processing instruction", NFCe("<ide>", "<?pi x?><ide>")},
      {"already signed", signer.Assinar(testsupport::AmostraNFCe(2), {"NFe", "infNFe", "", "", "", ""})},
      {"signature Id", testsupport::AmostraNFCe(2), "NFe", "infNFe", " Id=\"Assinatura-1\""},
      {"non-ASCII signature Id", testsupport::AmostraNFCe(2), "NFe", "infNFe", " Id=\"Assinatura-ç\""},
      {"event", evento, "evento", "infEvento"},
      {"whole document without Id", "<lote xmlns=\"urn:l\"><dado>1</dado></lote>", "lote", ""},
  };
}

// The signer is built on the facade, so SetUp creates ssl_ first. Members are destroyed in reverse
// order, which lets the signer go before the facade it was given.
class XmlSignEquivalenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ssl_ = dfe_test::FacadeCom(TestCertificates::Shared().eCnpj);
    signer_ = std::make_unique<TDFeSSLXmlSignLibXml2>(*ssl_);
  }

  // Equal bytes alone would also pass if both ways of signing shared a mistake, so the result must
  // verify as well.
  void ExpectSignedAsBefore(const Document& document) {
    SCOPED_TRACE(document.name);
    const std::string signedNow =
        signer_->Assinar(document.xml, {document.docElement, document.infElement, "", "", document.idSignature, ""});
    EXPECT_EQ(signedNow, dfe_test::SignedAsBefore(*ssl_, document.xml, document.docElement, document.infElement,
                                                  document.idSignature));
    std::string message;
    EXPECT_TRUE(ssl_->VerificarAssinatura(signedNow, message, document.infElement)) << message;
  }

  std::unique_ptr<TDFeSSL> ssl_;
  std::unique_ptr<TDFeSSLXmlSignLibXml2> signer_;
};

TEST_F(XmlSignEquivalenceTest, DocumentsAreSignedAsBefore) {
  for (const Document& document : Documents(*signer_)) ExpectSignedAsBefore(document);
}

// The writer's documents, as reviewed, including texts with escapes, an authorised document
// (already signed, inside nfeProc) and a model 55 NF-e.
TEST_F(XmlSignEquivalenceTest, WriterDocumentsAreSignedAsBefore) {
  const char* folder = std::getenv("NFE_GOLDEN_DIR");
  // Fatal, because building a std::string from a null pointer is undefined. An unset variable thus
  // fails the test instead of skipping it.
  ASSERT_NE(folder, nullptr);
  for (const char* file : {"nfce_com_cpf.xml", "nfce_sem_comprador.xml", "nfce_completa.xml",
                           "nfce_cartao_autorizada.xml", "nfe55_completa.xml"}) {
    // Binary mode keeps the line ends as stored, since the comparison is byte for byte.
    std::ifstream input(std::string(folder) + "/" + file, std::ios::binary);
    std::ostringstream content;
    content << input.rdbuf();
    // A file that can't be opened ends up here as empty content, and the remaining files are then
    // not tried.
    ASSERT_FALSE(content.str().empty()) << file;
    // Only name and text are given, so the elements are NFe and infNFe even for the document whose
    // root is nfeProc.
    ExpectSignedAsBefore({file, content.str()});
  }
}

// The canonical form of an element where it stands is that of a copy of it that declares the
// namespaces in scope, for the signed element and for the SignedInfo of a signature.
TEST_F(XmlSignEquivalenceTest, ElementsAreCanonicalisedAsTheirCopies) {
  for (const Document& document : Documents(*signer_)) {
    SCOPED_TRACE(document.name);
    // The row that signs the whole document has no element name to look up.
    if (document.infElement.empty()) continue;
    // Signed first, because SignedInfo and KeyInfo exist only in a signed document. The row's
    // signature Id is not passed on here.
    const std::string xml = signer_->Assinar(document.xml, {document.docElement, document.infElement, "", "", "", ""});
    std::string error;
    dfe::DocumentoXml doc = dfe::LerXmlSeguro(xml, error);
    ASSERT_TRUE(doc) << error;
    xmlNode* root = xmlDocGetRootElement(doc.get());
    for (const std::string& name : {document.infElement, std::string("SignedInfo"), std::string("KeyInfo")}) {
      xmlNode* element = TDFeSSLXmlSignLibXml2::LocalizarNo(root, name);
      ASSERT_NE(element, nullptr) << name;
      EXPECT_EQ(TDFeSSLXmlSignLibXml2::CanonizarNo(doc.get(), element), dfe_test::CanonicalOfCopy(doc.get(), element))
          << name;
    }
  }
}

}  // namespace
