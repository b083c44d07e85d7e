#include "testsupport/reader_differential.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <exception>

#include "dfe/layout/layout_text.h"
#include "dfe/layout/leitor.h"
#include "dfe/layout/signature.h"
#include "dfe/soap_answer.h"
#include "nfe/answer_reading.h"
#include "testsupport/decision_fields.h"
#include "testsupport/reader_differential_envelope.h"
#include "util/errors.h"
#include "util/strings.h"
#include "util/xml_tag.h"
#include "util/xml_text.h"

namespace testsupport {
namespace {

constexpr std::string_view kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";
constexpr int kLevels = pcn::TLeitor::kNiveis - 1;  // the levels the reader cuts at
constexpr std::size_t kShown = 120;                 // characters of a value a difference shows

std::string Text(const xmlChar* text) { return text == nullptr ? std::string() : reinterpret_cast<const char*>(text); }

// A text libxml2 allocated, taken and freed.
std::string Taken(xmlChar* text) {
  std::string taken = Text(text);
  xmlFree(text);
  return taken;
}

std::string Name(const xmlNode* node) { return Text(node->name); }

bool IsLeaf(const xmlNode* node) {
  for (const xmlNode* child = node->children; child != nullptr; child = child->next)
    if (child->type == XML_ELEMENT_NODE) return false;
  return true;
}

// The text of an element as the reader gives it: its text and CDATA, trimmed.
std::string Content(const xmlNode* node) { return util::Trim(Taken(xmlNodeGetContent(node))); }

std::string QualifiedName(const xmlAttr* attribute) {
  const std::string name = Text(attribute->name);
  if (attribute->ns == nullptr || attribute->ns->prefix == nullptr) return name;
  return Text(attribute->ns->prefix) + ":" + name;
}

std::string Value(const xmlAttr* attribute) {
  return util::Trim(Taken(xmlNodeListGetString(attribute->doc, attribute->children, 1)));
}

// The elements named `name` the reader's walk meets from `node` on: depth-first in document
// order, never inside one it met.
void Occurrences(const xmlNode* node, const std::string& name, std::vector<const xmlNode*>& found) {
  if (Name(node) == name) {
    found.push_back(node);
    return;
  }
  for (const xmlNode* child = node->children; child != nullptr; child = child->next)
    if (child->type == XML_ELEMENT_NODE) Occurrences(child, name, found);
}

std::vector<const xmlNode*> OccurrencesInside(const xmlNode* node, const std::string& name) {
  std::vector<const xmlNode*> found;
  for (const xmlNode* child = node->children; child != nullptr; child = child->next)
    if (child->type == XML_ELEMENT_NODE) Occurrences(child, name, found);
  return found;
}

// The child elements of `node` named `name`, in order: where the reader takes them.
std::vector<const xmlNode*> ChildrenNamed(const xmlNode* node, const std::string& name) {
  std::vector<const xmlNode*> found;
  for (const xmlNode* child = node->children; child != nullptr; child = child->next)
    if (child->type == XML_ELEMENT_NODE && Name(child) == name) found.push_back(child);
  return found;
}

// The names of the child elements, each once, in order, without the element's own name (the
// reader takes a field of its group's own name as the group itself).
std::vector<std::string> ChildNames(const xmlNode* node) {
  std::vector<std::string> names;
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    const std::string name = Name(child);
    if (name != Name(node) && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

class Comparison {
 public:
  explicit Comparison(std::string text) {
    reader_.DirectChildrenOnly = true;
    reader_.SetArquivo(std::move(text));
  }

  std::vector<std::string> Differences(const xmlNode* root) {
    CompareOccurrences({root}, 1, "");
    return std::move(differences_);
  }

 private:
  void Differ(const std::string& where, const std::string& libxml2, const std::string& reader) {
    differences_.push_back(where + ": libxml2 \"" + libxml2.substr(0, kShown) + "\", leitor \"" +
                           reader.substr(0, kShown) + "\"");
  }

  void Check(const std::string& where, const std::string& libxml2, const std::string& reader) {
    if (libxml2 != reader) Differ(where, libxml2, reader);
  }

  void CompareOccurrences(const std::vector<const xmlNode*>& occurrences, int level, const std::string& parent) {
    const std::string name = Name(occurrences.front());
    const int count = static_cast<int>(occurrences.size());
    for (int k = 0; k < count; ++k)
      CompareElement(occurrences[static_cast<std::size_t>(k)], level, k + 1,
                     parent + "/" + name + "[" + std::to_string(k + 1) + "]");
    const std::string beyond = reader_.rExtrai(level, name, "", count + 1);
    if (!beyond.empty()) Differ(parent + "/" + name + "[" + std::to_string(count + 1) + "]", "", beyond);
  }

  void CompareElement(const xmlNode* node, int level, int occurrence, const std::string& path) {
    const std::string group = reader_.rExtrai(level, Name(node), "", occurrence);
    if (group.empty()) {
      Differ(path, "<" + Name(node) + ">", "");
      return;
    }
    for (const xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
      const std::string name = QualifiedName(attribute);
      Check(path + "/@" + name, Value(attribute), reader_.rAtributo(name));
    }
    const std::vector<std::string> names = ChildNames(node);
    for (const std::string& field : names) {
      const std::vector<const xmlNode*> children = ChildrenNamed(node, field);
      const xmlNode* first = children.front();
      // A field read as one that stands twice, or holds elements, is refused, never read as
      // its first occurrence or as a text.
      if (children.size() > 1) {
        if (!RefusesField(field)) Differ(path + "/" + field, "<" + field + "> repetido (recusado)", "lido como um só");
      } else if (IsLeaf(first)) {
        Check(path + "/" + field, Content(first), reader_.rCampoStr(pcn::TpcnTipoCampo::tcStr, field));
      } else if (!RefusesField(field)) {
        Differ(path + "/" + field, "<" + field + "> com elementos (recusado)", "lido como texto");
      }
      // The cutter takes the first element of the name at any depth, as before.
      const xmlNode* anywhere = OccurrencesInside(node, field).front();
      if (IsLeaf(anywhere))
        Check(path + "/" + field + " (cutter)", Content(anywhere),
              pcn::RestaurarTextoXML(util::ExtrairConteudoTag(group, field, false, false, false)));
    }
    if (level >= kLevels) return;
    for (const std::string& field : names) CompareOccurrences(ChildrenNamed(node, field), level + 1, path);
  }

  // Whether the reader refuses to read the field as one text: it holds an element or stands twice.
  bool RefusesField(const std::string& field) {
    try {
      reader_.rCampoStr(pcn::TpcnTipoCampo::tcStr, field);
    } catch (const util::ConvertError&) {
      return true;
    }
    return false;
  }

  pcn::TLeitor reader_;
  std::vector<std::string> differences_;
};

// The first element of the answer libxml2 puts outside the NF-e namespace, compared exactly as
// written (a Signature of the signature's namespace with its content aside); "" when none.
std::string OutsideNamespace(const xmlNode* node, bool inSignature = false) {
  const std::string uri = node->ns == nullptr ? std::string() : Text(node->ns->href);
  inSignature = inSignature || (Name(node) == "Signature" && uri == pcn::kNamespaceAssinatura);
  if (uri != (inSignature ? pcn::kNamespaceAssinatura : kNamespaceNFe))
    return "<" + Name(node) + "> em \"" + uri + "\"";
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    std::string outside = OutsideNamespace(child, inSignature);
    if (!outside.empty()) return outside;
  }
  return {};
}

// The answer the services' road gives for `bytes`: the Body's, when they are an envelope.
std::string AnswerRoad(std::string_view bytes, bool envelope) {
  const dfe::AnswerNamespace answerNamespace{kNamespaceNFe, "NF-e"};
  const std::string text = nfe::AnswerInUtf8(bytes);
  return envelope ? dfe::EnvelopeAnswer(text, {std::string(kResultElement)}, answerNamespace)
                  : dfe::DocumentAnswer(text, answerNamespace);
}

// The differences the road shows in the services' envelopes around the answer `bytes`, whose
// root libxml2 read as `root`.
std::vector<std::string> EnvelopeDifferences(std::string_view bytes, const xmlNode* root) {
  std::vector<std::string> differences;
  const std::string text = util::XmlTextInUtf8(bytes);
  const std::string answer = text.substr(util::EndOfLeadingDeclaration(text));
  for (const EnvelopeCut& cut : EnvelopeCuts(answer, Name(root))) {
    if (cut.refused) {
      bool taken = true;
      try {
        AnswerRoad(cut.bytes, true);
      } catch (const std::exception&) {
        taken = false;
      }
      if (taken) differences.push_back(std::string(cut.name) + ": o leitor aceita o que devia recusar");
    }
    for (const std::string& difference : CompareWithLibxml2(cut.bytes).differences)
      differences.push_back(std::string(cut.name) + ": " + difference);
  }
  return differences;
}

}  // namespace

ReaderComparison CompareWithLibxml2(std::string_view bytes) {
  const Parsed parsed = ParseWithLibxml2(bytes, nullptr);
  const xmlNode* root = parsed.document ? xmlDocGetRootElement(parsed.document.get()) : nullptr;
  const bool envelope = root != nullptr && IsEnvelope(root);
  std::string text;
  bool taken = true;
  try {
    text = AnswerRoad(bytes, envelope);
  } catch (const std::exception&) {
    taken = false;
  }
  // What libxml2 does not take as plain XML, the checkout must refuse.
  if (!parsed.plain) {
    if (taken) return {false, {"o leitor aceita um texto que o libxml2 não lê como XML bem formado sem DOCTYPE"}};
    return {};
  }
  if (root == nullptr || !taken) return {};
  const xmlNode* answer = root;
  EnvelopeAnswerPlace place;
  if (envelope) {
    place = AnswerPlace(root);
    if (!place.refusal.empty()) return {true, {"o leitor aceita um envelope que devia recusar: " + place.refusal}};
    if (place.answer == nullptr) {
      if (!text.empty()) return {true, {"o leitor lê uma resposta num envelope que não a traz"}};
      return {};
    }
    answer = place.answer;
  }
  // An answer is read in the NF-e namespace as written only: another, a prefix bound to none,
  // or the name with a blank after it (which libxml2 also finds no well-formed namespace) is
  // refused.
  if (const std::string outside = OutsideNamespace(answer); !outside.empty())
    return {true, {"o leitor aceita um elemento fora do namespace da NF-e: " + outside}};
  if (!parsed.namespaces) return {};
  std::vector<std::string> differences = Comparison(text).Differences(answer);
  for (std::string& difference : DecisionFieldDifferences(answer, text)) differences.push_back(std::move(difference));
  // An answer of the tax service (its root's name begins "ret") is tried again in envelopes.
  if (!envelope && Name(root).starts_with("ret"))
    for (std::string& difference : EnvelopeDifferences(bytes, root)) differences.push_back(std::move(difference));
  return {true, std::move(differences)};
}

}  // namespace testsupport
