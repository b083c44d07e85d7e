#include "testsupport/document_differential.h"

#include <libxml/tree.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dfe/dfe_ssl.h"
#include "dfe/layout/codes_identification.h"
#include "nfe/nfe_component.h"
#include "nfe/nota_fiscal.h"
#include "nfe/notas_fiscais.h"
#include "testsupport/reader_differential_envelope.h"
#include "util/currency.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace testsupport {
namespace {

constexpr std::size_t kShown = 120;  // characters of a value a difference shows
constexpr std::string_view kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";

std::string Name(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

bool Inside(const xmlNode* node, const xmlNode* ancestor) {
  for (const xmlNode* up = node->parent; up != nullptr; up = up->parent)
    if (up == ancestor) return true;
  return false;
}

void InDocumentOrder(const xmlNode* node, std::vector<const xmlNode*>& elements) {
  for (; node != nullptr; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    elements.push_back(node);
    InDocumentOrder(node->children, elements);
  }
}

// The elements the document reader sees of the document at `root`, in document order: all of
// an nfeProc (or procNFe), else those up to the end of the first NFe element, where the road
// cuts the document.
std::vector<const xmlNode*> ReaderScope(const xmlNode* root) {
  std::vector<const xmlNode*> elements{root};
  InDocumentOrder(root->children, elements);
  if (Name(root) == "nfeProc" || Name(root) == "procNFe") return elements;
  const auto nfe = std::find_if(elements.begin(), elements.end(), [](const xmlNode* e) { return Name(e) == "NFe"; });
  if (nfe == elements.end()) return elements;
  const xmlNode* document = *nfe;
  const auto after = std::find_if(nfe + 1, elements.end(), [&](const xmlNode* e) { return !Inside(e, document); });
  elements.erase(after, elements.end());
  return elements;
}

bool Digits(const std::string& text, std::size_t most) {
  return !text.empty() && text.size() <= most && util::SomenteDigitos(text) == text;
}

// A plain decimal with at most the four places of the fixed-point type.
bool PlainDecimal(const std::string& text) {
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return Digits(text, 13);
  return Digits(text.substr(0, point), 13) && Digits(text.substr(point + 1), 4);
}

class Comparison {
 public:
  explicit Comparison(const xmlNode* root) : root_(root), scope_(ReaderScope(root)) {}

  std::vector<std::string> Differences(const NotaFiscal& nota) {
    const pcn::TNFe& nfe = nota.NFe;
    if (const xmlNode* infNFe = First(root_, "infNFe")) {
      if (xmlChar* id = xmlGetProp(infNFe, BAD_CAST "Id")) {
        Check("infNFe/@Id", util::SomenteDigitos(reinterpret_cast<const char*>(id)), nota.NumID());
        xmlFree(id);
      }
    }
    const xmlNode* ide = First(root_, "ide");
    Number("ide/cUF", ide, "cUF", nfe.Ide.cUF);
    Number("ide/mod", ide, "mod", nfe.Ide.modelo);
    Number("ide/serie", ide, "serie", nfe.Ide.serie);
    Number("ide/nNF", ide, "nNF", nfe.Ide.nNF);
    Environment("ide/tpAmb", ide, nfe.Ide.tpAmb);
    const xmlNode* total = First(root_, "total");
    const xmlNode* icmsTot = total == nullptr ? nullptr : First(total, "ICMSTot");
    if (const std::optional<std::string> vNF = Field(icmsTot, "vNF"); vNF && PlainDecimal(*vNF))
      Check("total/ICMSTot/vNF", util::Currency::Parse(*vNF).ToString(), nfe.Total.ICMSTot.vNF.ToString());
    Text("DigestValue", root_, "DigestValue", nfe.signature.DigestValue);
    const xmlNode* protNFe = First(root_, "protNFe");
    if (protNFe != nullptr) {
      Text("protNFe/chNFe", protNFe, "chNFe", nfe.procNFe.chNFe);
      Number("protNFe/cStat", protNFe, "cStat", nfe.procNFe.cStat);
      Text("protNFe/nProt", protNFe, "nProt", nfe.procNFe.nProt);
      Text("protNFe/digVal", protNFe, "digVal", nfe.procNFe.digVal);
    }
    return std::move(differences_);
  }

 private:
  // The first element named `name` inside `group`, in document order; null when none.
  const xmlNode* First(const xmlNode* group, std::string_view name) const {
    for (const xmlNode* element : scope_)
      if (Name(element) == name && Inside(element, group)) return element;
    return nullptr;
  }

  // The field's text, trimmed, "" when the field (or its group) is absent; nothing when it
  // holds elements, whose markup the reader reads as text.
  std::optional<std::string> Field(const xmlNode* group, std::string_view name) const {
    const xmlNode* field = group == nullptr ? nullptr : First(group, name);
    if (field == nullptr) return std::string();
    for (const xmlNode* child = field->children; child != nullptr; child = child->next)
      if (child->type == XML_ELEMENT_NODE) return std::nullopt;
    xmlChar* content = xmlNodeGetContent(field);
    std::string text = util::Trim(content == nullptr ? "" : reinterpret_cast<const char*>(content));
    xmlFree(content);
    return text;
  }

  void Check(const std::string& where, const std::string& libxml2, const std::string& reader) {
    if (libxml2 != reader)
      differences_.push_back("documento " + where + ": libxml2 \"" + libxml2.substr(0, kShown) + "\", leitor \"" +
                             reader.substr(0, kShown) + "\"");
  }

  void Text(const std::string& where, const xmlNode* group, std::string_view name, const std::string& read) {
    if (const std::optional<std::string> text = Field(group, name)) Check(where, *text, read);
  }

  // A number written as digits (none written reads as 0); any other text is left to the
  // reader's own checks.
  void Number(const std::string& where, const xmlNode* group, std::string_view name, long long read) {
    const std::optional<std::string> text = Field(group, name);
    if (!text || (!text->empty() && !Digits(*text, 9))) return;
    Check(where, text->empty() ? "0" : std::to_string(std::stoll(*text)), std::to_string(read));
  }

  // An environment, when libxml2 has one of its two codes there.
  void Environment(const std::string& where, const xmlNode* group, pcn::TpcnTipoAmbiente read) {
    const std::optional<std::string> text = Field(group, "tpAmb");
    if (text == "1" || text == "2") Check(where, *text, pcn::TipoAmbienteParaTexto(read));
  }

  const xmlNode* root_;
  std::vector<const xmlNode*> scope_;
  std::vector<std::string> differences_;
};

// The component whose document list loads the bytes, made once.
TNotasFiscais& DocumentList() {
  static const std::unique_ptr<TZOViNFe> component = TZOViDFe::Criar<TZOViNFe>(std::make_unique<TDFeSSL>());
  return component->NotasFiscais();
}

}  // namespace

ReaderComparison CompareDocumentLoadWithLibxml2(std::string_view bytes) {
  // In the encoding the bytes declare.
  const Parsed tree = ParseWithLibxml2(bytes, nullptr);
  TNotasFiscais& notas = DocumentList();
  notas.Clear();
  std::istringstream stream{std::string(bytes)};
  bool loaded = false;
  try {
    loaded = notas.LoadFromStream(stream);
  } catch (const std::exception&) {
    loaded = false;
  }
  if (!tree.plain) {
    if (loaded && notas.Count() == 1)
      return {false, {"a carga de documentos aceita um texto que o libxml2 não lê como XML bem formado sem DOCTYPE"}};
    return {};
  }
  const xmlNode* root = xmlDocGetRootElement(tree.document.get());
  if (!loaded || notas.Count() != 1 || root == nullptr) return {};
  if (root->ns == nullptr || std::string_view(reinterpret_cast<const char*>(root->ns->href)) != kNamespaceNFe)
    return {false, {"a carga de documentos aceita um documento fora do namespace da NF-e"}};
  return {true, Comparison(root).Differences(notas.Items(0))};
}

}  // namespace testsupport
