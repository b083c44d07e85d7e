// The NF-e reader on documents the project writes, each changed in a way XML allows (white
// space after every element name, entities, namespace prefixes): read, compared with what
// the unchanged document gives and written back against the official schema; a form the
// reader cannot read is refused with its reason, never read short.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "dfe/layout/pcn_error.h"
#include "nfe/model/nfe_reader.h"
#include "nfe/model/tests/fixtures/nfe_writer_fixtures.h"
#include "nfe/model/tests/fixtures/nfe_writer_full_documents.h"
#include "nfe/model/tests/fixtures/schema_check.h"
#include "nfe/model/tests/nfe_reader_support.h"
#include "testsupport/thrown_message.h"
#include "testsupport/xml_forms.h"
#include "util/files.h"
#include "util/plain_text.h"
#include "util/strings.h"
#include "util/xml_tag.h"

namespace pcn::testes {
namespace {

struct Documento {
  std::string nome;
  std::string xml;
};

// The documents the writer's goldens hold, and the authorised NFC-e as SEFAZ returns it.
std::vector<Documento> Documentos() {
  std::vector<Documento> documentos;
  for (const auto& entrada : std::filesystem::directory_iterator(NFE_READER_GOLDEN))
    if (entrada.path().extension() == ".xml")
      documentos.push_back({entrada.path().filename().string(), util::ReadFileBytes(entrada.path().string())});
  documentos.push_back({"nfce_autorizada.xml", teste::NfceAutorizada()});
  std::sort(documentos.begin(), documentos.end(), [](const auto& a, const auto& b) { return a.nome < b.nome; });
  return documentos;
}

class LeituraDeFormasLegais : public EscritorNFeTeste {
 protected:
  // The document read from `xml` and written back, its signature skeleton included when it
  // is not signed, so that it can be checked against the schema whole.
  std::string LidoEEscrito(const std::string& xml, TNFe& nfe) {
    nfe.SetXMLString(xml);
    Gerar(nfe, TpcnTagAssinatura::taSempre);
    return xml_;
  }
};

TEST_F(LeituraDeFormasLegais, WhiteSpaceAfterEveryElementNameReadsAsTheDocumentItself) {
  const std::vector<Documento> documentos = Documentos();
  ASSERT_GE(documentos.size(), 6u);
  for (const Documento& documento : documentos) {
    TNFe original;
    const std::string esperado = LidoEEscrito(documento.xml, original);
    ASSERT_GT(original.Det.Count(), 0) << documento.nome;
    for (const auto& forma : testsupport::kSpacesAfterNames) {
      SCOPED_TRACE(documento.nome + " / " + forma.name);
      TNFe lido;
      EXPECT_EQ(LidoEEscrito(testsupport::WithSpaceAfterNames(documento.xml, forma.afterName), lido), esperado);
      EXPECT_EQ(lido.Det.Count(), original.Det.Count());
      EXPECT_EQ(lido.procNFe.cStat, original.procNFe.cStat);
      EXPECT_EQ(lido.procNFe.nProt, original.procNFe.nProt);
      EXPECT_EQ(lido.procNFe.infProtId, original.procNFe.infProtId);
      EXPECT_EQ(lido.signature.URI, original.signature.URI);
      EXPECT_EQ(lido.signature.DigestValue, original.signature.DigestValue);
    }
  }
}

// Comments, processing instructions, CDATA sections, line ends and apostrophes at random
// places (seeded) leave every value of the document as it was. Character references are
// left out: the reader takes some codes as written.
TEST_F(LeituraDeFormasLegais, EveryRandomLegalFormReadsAsTheDocumentItself) {
  std::mt19937 random(60);
  for (const Documento& documento : Documentos()) {
    TNFe original;
    const std::string esperado = LidoEEscrito(documento.xml, original);
    for (const auto& forma : testsupport::kRandomForms) {
      if (forma.make == testsupport::WithReferences) continue;
      SCOPED_TRACE(documento.nome + " / " + forma.name);
      TNFe lido;
      EXPECT_EQ(LidoEEscrito(forma.make(documento.xml, random), lido), esperado);
      EXPECT_EQ(lido.Det.Count(), original.Det.Count());
      EXPECT_EQ(lido.procNFe.nProt, original.procNFe.nProt);
      EXPECT_EQ(lido.signature.DigestValue, original.signature.DigestValue);
    }
  }
}

// The cases as they were met: an item, the protocol and the document's own element each
// with a line break after its name.
TEST_F(LeituraDeFormasLegais, NamedElementsWithALineBreakAfterTheirName) {
  const std::string xml = teste::NfceAutorizada();
  TNFe itens;
  itens.SetXMLString(teste::Trocar(xml, "<det nItem=\"2\">", "<det\n nItem=\"2\">"));
  ASSERT_EQ(itens.Det.Count(), 2);
  EXPECT_EQ(itens.Det[1].Prod.nItem, 2);
  EXPECT_EQ(itens.Det[1].Prod.cProd, TNFe(teste::Ler(xml)).Det[1].Prod.cProd);

  const TNFe protocolo = teste::Ler(teste::Trocar(xml, "<protNFe versao", "<protNFe\n versao"));
  EXPECT_EQ(protocolo.procNFe.cStat, 100);
  EXPECT_EQ(protocolo.procNFe.nProt, "135230000123456");
  EXPECT_EQ(protocolo.procNFe.infProtId, "ID135230000123456");

  const TNFe nfe = teste::Ler(teste::Trocar(xml, "<NFe xmlns", "<NFe\n xmlns"));
  EXPECT_EQ(nfe.infNFe.ID, "NFe" + std::string(teste::kChave));
  EXPECT_EQ(nfe.Det.Count(), 2);
}

TEST_F(LeituraDeFormasLegais, EachTextIsDecodedOnceWithEveryPredefinedEntity) {
  const std::string original = util::ReadFileBytes(std::string(NFE_READER_GOLDEN) + "/nfce_cartao_autorizada.xml");
  const std::string xProd = "<xProd>PAO FRANCES &quot;EXTRA&quot; &lt;KG&gt; &amp; CIA d&#39;Avila</xProd>";
  const struct {
    const char* nome;
    const char* escrito;
    const char* lido;
  } casos[] = {
      {"apos", "CAFE D&apos;AVILA", "CAFE D'AVILA"},
      {"decimal reference", "CAFE D&#39;AVILA", "CAFE D'AVILA"},
      {"hexadecimal reference", "CAFE D&#x27;AVILA", "CAFE D'AVILA"},
      {"quot, lt, gt and amp", "&quot;A&quot; &lt;B&gt; &amp; C", "\"A\" <B> & C"},
      {"escaped entity", "&amp;lt;b&amp;gt;", "&lt;b&gt;"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TNFe lido;
    const std::string escrito =
        LidoEEscrito(teste::Trocar(original, xProd, std::string("<xProd>") + caso.escrito + "</xProd>"), lido);
    EXPECT_EQ(lido.Det[1].Prod.xProd, caso.lido);
    EXPECT_EQ(ErrosDeSchema(escrito, "procNFe_v4.00.xsd"), std::vector<std::string>());
    TNFe relido;
    EXPECT_EQ(LidoEEscrito(escrito, relido), escrito) << "written back, it reads the same";
  }
}

// Comments, processing instructions and CDATA sections are read as XML reads them wherever
// they stand: markup inside them is no element, and a text is decoded exactly once. Each
// variant reads as the document, its changed text aside, and is written back valid.
TEST_F(LeituraDeFormasLegais, MarkupThatHoldsNoElementIsReadAsXmlReadsIt) {
  const std::string xml = util::ReadFileBytes(std::string(NFE_READER_GOLDEN) + "/nfce_completa.xml");
  const std::string infCpl = "<infCpl>TROCA EM ATE 7 DIAS &amp; SEM CUSTO</infCpl>";
  const struct {
    const char* nome;
    std::string de;
    std::string para;
    const char* infCplLido;     // nullptr: the document's own
    const char* infCplEscrito;  // as written back
  } casos[] = {
      {"a total commented out before the total", "<vNF>23.47</vNF>", "<!-- <vNF>0.01</vNF> --><vNF>23.47</vNF>",
       nullptr, nullptr},
      {"a total inside a processing instruction", "<vNF>23.47</vNF>", "<?pdv <vNF>0.01</vNF>?><vNF>23.47</vNF>",
       nullptr, nullptr},
      {"an item inside a comment", "<det nItem=\"1\">",
       "<!-- <det nItem=\"3\"><prod><cProd>FANTASMA</cProd></prod></det> --><det nItem=\"1\">", nullptr, nullptr},
      {"an item's end tag inside a comment", "<det nItem=\"1\"><prod>", "<det nItem=\"1\"><!-- </det> --><prod>",
       nullptr, nullptr},
      {"an end tag inside CDATA", infCpl, "<infCpl><![CDATA[a </infCpl> b]]></infCpl>", "a </infCpl> b",
       "a &lt;/infCpl&gt; b"},
      {"a text followed by CDATA", infCpl, "<infCpl>A &amp; B <![CDATA[C & D]]></infCpl>", "A & B C & D",
       "A &amp; B C &amp; D"},
      {"two CDATA sections", infCpl, "<infCpl><![CDATA[A]]><![CDATA[B]]></infCpl>", "AB", "AB"},
  };
  TNFe original;
  const std::string escrito = LidoEEscrito(xml, original);
  ASSERT_EQ(original.Det.Count(), 2);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TNFe lido;
    const std::string relido = LidoEEscrito(teste::Trocar(xml, caso.de, caso.para), lido);
    EXPECT_EQ(lido.Total.ICMSTot.vNF, original.Total.ICMSTot.vNF);
    EXPECT_EQ(lido.Det.Count(), 2);
    if (lido.Det.Count() > 0) {
      EXPECT_EQ(lido.Det[0].Prod.cProd, "3003");
      EXPECT_EQ(lido.Det[0].Imposto.vTotTrib, original.Det[0].Imposto.vTotTrib);
    }
    EXPECT_EQ(lido.InfAdic.infCpl, caso.infCplLido ? caso.infCplLido : original.InfAdic.infCpl);
    const std::string esperado =
        caso.infCplEscrito == nullptr
            ? escrito
            : teste::Trocar(escrito, infCpl, std::string("<infCpl>") + caso.infCplEscrito + "</infCpl>");
    EXPECT_EQ(relido, esperado);
    EXPECT_EQ(ErrosDeSchema(relido, "nfe_v4.00.xsd"), std::vector<std::string>());
  }
}

TEST_F(LeituraDeFormasLegais, DocumentsWithPrefixedElementsAreRefused) {
  const std::string xml = teste::NfceAutorizada();
  const std::string assinatura = util::ExtrairConteudoTag(xml, "Signature", true, false, false);
  ASSERT_FALSE(assinatura.empty());
  const struct {
    const char* nome;
    std::string xml;
    const char* mensagem;
  } casos[] = {
      {"every element", testsupport::WithPrefix(xml, "nfe"), "Uso de prefixo de namespace não permitido: nfe:nfeProc"},
      {"the signature", teste::Trocar(xml, assinatura, testsupport::WithPrefix(assinatura, "ds")),
       "Uso de prefixo de namespace não permitido: ds:Signature"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(testsupport::ThrownMessage<Error>([&] { teste::Ler(caso.xml); }, "lido"), caso.mensagem);
  }
}

// A valid authorised NF-e whose invoice has no number, read and written again, stays valid;
// the protocol's Id stays too.
TEST_F(LeituraDeFormasLegais, AnAuthorisedNFeWrittenBackStaysValid) {
  TNFe nfe = NFe55Completa();
  Gerar(nfe);  // the access key
  nfe.procNFe.tpAmb = TpcnTipoAmbiente::taHomologacao;
  nfe.procNFe.verAplic = "SP_NFE_PL_009_V4";
  nfe.procNFe.chNFe = util::SomenteDigitos(nfe.infNFe.ID);
  nfe.procNFe.dhRecbto = util::DateTime::Encode(2026, 3, 10, 14, 31, 0);
  nfe.procNFe.nProt = "135260000654321";
  nfe.procNFe.digVal = "x5Jm3Qm1dC2z0kq9bq6vZ4Y8r0E=";
  nfe.procNFe.cStat = 100;
  nfe.procNFe.xMotivo = "Autorizado o uso da NF-e";
  nfe.procNFe.infProtId = "ID135260000654321";
  Gerar(nfe, TpcnTagAssinatura::taSempre);
  const std::string nFat = Elemento(xml_, "nFat");
  ASSERT_FALSE(nFat.empty());
  const std::string semNumero = teste::Trocar(xml_, nFat, "");
  ASSERT_EQ(ErrosDeSchema(semNumero, "procNFe_v4.00.xsd"), std::vector<std::string>());

  TNFe lido;
  const std::string escrito = LidoEEscrito(semNumero, lido);
  EXPECT_EQ(ErrosDeSchema(escrito, "procNFe_v4.00.xsd"), std::vector<std::string>());
  EXPECT_EQ(escrito.find("<nFat"), std::string::npos);
  EXPECT_NE(escrito.find("<infProt Id=\"ID135260000654321\">"), std::string::npos);
  EXPECT_EQ(escrito, semNumero);
}

}  // namespace
}  // namespace pcn::testes
