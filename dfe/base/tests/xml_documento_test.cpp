/*
 * Checks two text-level helpers for XML documents: one looks for a signature tag, the other cuts
 * one element out of a larger document and makes sure it carries a namespace. The results are
 * compared as exact strings, so attribute order and the XML declaration count.
 */
#include "dfe/base/xml_documento.h"

#include <gtest/gtest.h>

namespace dfe {
namespace {

constexpr const char* kNS = "http://www.portalfiscal.inf.br/nfe";

// The match needs an opening bracket directly before the name; plain text and a closing tag do not
// count. A name cut off at the end of the text must give false.
TEST(ContemAssinaturaXML, ProcuraSignatureSemCaixa) {
  EXPECT_TRUE(ContemAssinaturaXML("<NFe><infNFe/><Signature xmlns=\"x\"/></NFe>"));
  EXPECT_TRUE(ContemAssinaturaXML("<SIGNATURE>"));
  EXPECT_FALSE(ContemAssinaturaXML("<NFe><infNFe/></NFe>"));
  EXPECT_FALSE(ContemAssinaturaXML("Signature sem tag"));
  EXPECT_TRUE(ContemAssinaturaXML("<a>\xC3\x89<sIgNaTuRe/>"));
  EXPECT_FALSE(ContemAssinaturaXML("<a><signatur"));
  EXPECT_FALSE(ContemAssinaturaXML("<a></signature>"));
}

// The wrapper goes, the declaration stays in front, and the existing namespace is not added twice.
TEST(ExtrairElementoComNamespace, ElementoQueJaDeclaraONamespace) {
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\">"
      "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\"/></NFe>"
      "<protNFe/></nfeProc>";
  EXPECT_EQ(ExtrairElementoComNamespace(xml, "NFe", kNS),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\"/></NFe>");
}

// The new tag is written with the name as requested, so a prefix or a different case in the source
// disappears.
TEST(ExtrairElementoComNamespace, ConteudoEmbrulhadoComONamespace) {
  EXPECT_EQ(ExtrairElementoComNamespace("<a><NFe><infNFe/></NFe></a>", "NFe", kNS),
            "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe/></NFe>");
  // A prefixed element is found when the plain name is absent.
  EXPECT_EQ(ExtrairElementoComNamespace("<a><ns2:NFe><infNFe/></ns2:NFe></a>", "NFe", kNS),
            "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe/></NFe>");
  EXPECT_EQ(ExtrairElementoComNamespace("<?xml version=\"1.0\"?><a><nfe>x</nfe></a>", "NFe", kNS),
            "<?xml version=\"1.0\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">x</NFe>");
}

// An element without its closing tag counts as absent, and the declaration is not returned alone.
TEST(ExtrairElementoComNamespace, AusenteDaVazio) {
  EXPECT_EQ(ExtrairElementoComNamespace("<?xml version=\"1.0\"?><a/>", "NFe", kNS), "");
  EXPECT_EQ(ExtrairElementoComNamespace("<NFe xmlns=\"x\"><infNFe/>", "NFe", kNS), "");
  EXPECT_EQ(ExtrairElementoComNamespace("", "NFe", kNS), "");
}

}  // namespace
}  // namespace dfe
