// Every road on which the writers put a text into an attribute value, round-tripped: a value
// holding a TAB, a LF, a CR, a CR LF and the markup characters, written and read back by the
// checkout's reader and by libxml2, comes back whole. XML reads a TAB, LF or CR written as it
// is in an attribute value as a blank, so the writers must write them as references.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "dfe/layout/leitor.h"
#include "dfe/layout/signature.h"
#include "nfe/model/proc_nfe.h"
#include "nfe/model/tests/fixtures/nfe_writer_fixtures.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"
#include "util/strings.h"
#include "util/xml_text.h"

namespace pcn::testes {
namespace {

// Nothing at either end: the reader trims attribute values.
const std::string kValue = "a\tb\nc\rd\r\ne&<\"'>";

// The value of the attribute `name` of the first element `tag` as libxml2 reads the text;
// nothing when the text is not well-formed or holds no such attribute.
std::optional<std::string> Libxml2Attribute(const std::string& xml, const std::string& tag, const std::string& name) {
  const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "escrito.xml", "UTF-8",
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      xmlFreeDoc);
  if (!doc) return std::nullopt;
  const std::function<const xmlNode*(const xmlNode*)> find = [&](const xmlNode* node) -> const xmlNode* {
    for (; node != nullptr; node = node->next) {
      if (node->type == XML_ELEMENT_NODE && tag == reinterpret_cast<const char*>(node->name)) return node;
      if (const xmlNode* inner = find(node->children)) return inner;
    }
    return nullptr;
  };
  const xmlNode* element = find(xmlDocGetRootElement(doc.get()));
  if (element == nullptr) return std::nullopt;
  xmlChar* value = xmlGetProp(element, reinterpret_cast<const xmlChar*>(name.c_str()));
  if (value == nullptr) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

using Road = std::function<std::string(const std::string&)>;

std::string Written(TNFe& nfe) {
  TNFeW writer(nfe);
  writer.GerarXml();
  return writer.Gerador.ArquivoFormatoXML;
}

// The authorised NFC-e with the value put in place by `plant`, as the NF-e writer writes it.
Road IntoDocument(void (*plant)(TNFe&, const std::string&)) {
  return [plant](const std::string& value) {
    TNFe nfe = NFCeCartaoAutorizada();
    plant(nfe, value);
    return Written(nfe);
  };
}

// What `pick` takes from the document as the checkout's NF-e reader reads it.
Road FromDocument(std::string (*pick)(const TNFe&)) {
  return [pick](const std::string& xml) {
    TNFe nfe;
    nfe.SetXMLString(xml);
    return pick(nfe);
  };
}

TobsItem Observation(const std::string& xCampo) {
  TobsItem obs;
  obs.xCampo = xCampo;
  obs.xTexto = "T";
  return obs;
}

std::string WrittenSignature(const std::string& uri) {
  TSignature signature;
  signature.URI = uri;
  signature.GerarXML();
  return signature.Gerador.ArquivoFormatoXML;
}

std::string ReadReferenceUri(const std::string& xml) {
  TLeitor leitor;
  leitor.SetGrupo(xml);
  return leitor.rAtributo("URI", "Reference");
}

// nfeProc built by TProcNFe from a written document's file and either the protocol fields
// (infProt Id = the value) or a situation answer (whose nProt holds the value).
std::string WrittenProc(const std::string& value, bool fromSituationAnswer) {
  testsupport::TempDir folder;
  TNFe document = NFCeComCPF();
  TProcNFe proc;
  proc.documentFileReader = util::ReadTextFile;  // the files as written: the attribute's road is tested
  proc.answerFileReader = util::ReadTextFile;
  proc.PathNFe = folder.File("nfe.xml");
  util::WriteFileAtomic(proc.PathNFe, Written(document));
  proc.Versao = "4.00";
  if (fromSituationAnswer) {
    // The value as element content, a CR written as a reference (one written as it is reads as LF).
    const std::string nProt = util::ReplaceAll(util::ConverterEntidadesXML(value, false, true), "\r", "&#13;");
    proc.PathRetConsSitNFe = folder.File("situacao.xml");
    util::WriteFileAtomic(proc.PathRetConsSitNFe, "<retConsSitNFe versao=\"4.00\"><cStat>100</cStat><chNFe>" +
                                                      document.infNFe.ID.substr(3) +
                                                      "</chNFe><protNFe versao=\"4.00\"><infProt><nProt>" + nProt +
                                                      "</nProt></infProt></protNFe></retConsSitNFe>");
  } else {
    proc.nProt = "135260000123456";
    proc.infProtId = value;
    proc.cStat = 100;
  }
  proc.GerarXML();
  return proc.Gerador.ArquivoFormatoXML;
}

struct AttributeRoad {
  const char* nome;
  const char* tag;  // the first element of this name carries the attribute
  const char* attribute;
  const char* prefix;  // written before the value
  Road write;          // the value written
  Road read;           // the XML read by the checkout's reader
};

void PrintTo(const AttributeRoad& road, std::ostream* out) { *out << road.nome; }

const AttributeRoad kRoads[] = {
    {"ItemObsCont", "obsCont", "xCampo", "",
     IntoDocument([](TNFe& n, const std::string& v) { n.Det[0].obsCont = Observation(v); }),
     FromDocument([](const TNFe& n) { return n.Det[0].obsCont.xCampo; })},
    {"ItemObsFisco", "obsFisco", "xCampo", "",
     IntoDocument([](TNFe& n, const std::string& v) { n.Det[0].obsFisco = Observation(v); }),
     FromDocument([](const TNFe& n) { return n.Det[0].obsFisco.xCampo; })},
    {"DocumentObsCont", "obsCont", "xCampo", "",
     IntoDocument([](TNFe& n, const std::string& v) { n.InfAdic.obsCont.New() = Observation(v); }),
     FromDocument([](const TNFe& n) { return n.InfAdic.obsCont[0].xCampo; })},
    {"DocumentObsFisco", "obsFisco", "xCampo", "",
     IntoDocument([](TNFe& n, const std::string& v) { n.InfAdic.obsFisco.New() = Observation(v); }),
     FromDocument([](const TNFe& n) { return n.InfAdic.obsFisco[0].xCampo; })},
    {"DocumentProtocolId", "infProt", "Id", "",
     IntoDocument([](TNFe& n, const std::string& v) { n.procNFe.infProtId = v; }),
     FromDocument([](const TNFe& n) { return n.procNFe.infProtId; })},
    {"SignatureReferenceUri", "Reference", "URI", "", WrittenSignature, ReadReferenceUri},
    {"ProcProtocolIdFromFields", "infProt", "Id", "", [](const std::string& v) { return WrittenProc(v, false); },
     FromDocument([](const TNFe& n) { return n.procNFe.infProtId; })},
    {"ProcProtocolIdFromSituationAnswer", "infProt", "Id", "ID",
     [](const std::string& v) { return WrittenProc(v, true); },
     FromDocument([](const TNFe& n) { return n.procNFe.infProtId; })},
};

class AttributeRoundTrip : public EscritorNFeTeste, public ::testing::WithParamInterface<AttributeRoad> {};

TEST_P(AttributeRoundTrip, TheValueComesBackWhole) {
  const AttributeRoad& road = GetParam();
  const std::string xml = road.write(kValue);
  const std::string expected = road.prefix + kValue;
  EXPECT_EQ(Libxml2Attribute(xml, road.tag, road.attribute), expected) << xml;
  EXPECT_EQ(road.read(xml), expected) << xml;
}

INSTANTIATE_TEST_SUITE_P(Roads, AttributeRoundTrip, ::testing::ValuesIn(kRoads), PeloNome());

}  // namespace
}  // namespace pcn::testes
