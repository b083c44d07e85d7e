#include "dfe/soap_answer.h"

#include <libxml/tree.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "dfe/base/dfe_exception.h"
#include "dfe/layout/signature.h"
#include "dfe/xml_libxml2.h"
#include "dfe/xml_well_formed.h"
#include "util/strings.h"
#include "util/xml_tag.h"
#include "util/xml_text.h"

namespace dfe {
namespace {

constexpr std::string_view kWhat = "Resposta da SEFAZ";
constexpr std::string_view kSoap12 = "http://www.w3.org/2003/05/soap-envelope";
constexpr std::string_view kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";

// The name as written without its prefix. A prefix bound to no namespace stays in the name
// libxml2 gives; one bound to a namespace is not part of it.
std::string_view LocalName(const xmlNode* node) {
  const std::string_view name = XmlText(node->name);
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

[[noreturn]] void Refuse(const std::string& reason) { throw EZOViDFeException(std::string(kWhat) + reason); }

bool IsText(const xmlNode* node) { return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE; }

// The child elements of `node` that `select` takes, in order.
template <class Select>
std::vector<const xmlNode*> Children(const xmlNode* node, Select select) {
  std::vector<const xmlNode*> children;
  for (const xmlNode* child = node->children; child != nullptr; child = child->next)
    if (IsElement(child) && select(child)) children.push_back(child);
  return children;
}

// The texts and CDATA sections from `first` through its following siblings, joined: the text
// of an element or an attribute whose first child that is.
std::string Texts(const xmlNode* first) {
  std::string text;
  for (const xmlNode* node = first; node != nullptr; node = node->next)
    if (IsText(node)) text += XmlText(node->content);
  return text;
}

bool Blank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return util::IsXmlSpace(c); });
}

// Writes an answer element of libxml2's tree as the readers take it, checking the namespace
// of each element on the way.
class AnswerWriter {
 public:
  AnswerWriter(const AnswerNamespace& answerNamespace, std::string_view what)
      : answerNamespace_(answerNamespace), what_(what) {}

  std::string Write(const xmlNode* answer) {
    Element(answer, {}, false);
    return std::move(text_);
  }

 private:
  void Element(const xmlNode* node, std::string_view inScope, bool inSignature) {
    const std::string_view uri = NamespaceOf(node);
    const bool signature = inSignature || (LocalName(node) == "Signature" && uri == pcn::kNamespaceAssinatura);
    if (uri != (signature ? pcn::kNamespaceAssinatura : answerNamespace_.uri)) RefuseElement(node);
    const std::string_view name = LocalName(node);
    text_.append("<").append(name);
    // The element's namespace is declared where it changes and wherever the answer declared it.
    bool declared = uri != inScope;
    for (const xmlNs* ns = node->nsDef; ns != nullptr && !declared; ns = ns->next) declared = XmlText(ns->href) == uri;
    if (declared) Attribute("xmlns", uri);
    std::vector<std::string_view> prefixes;  // declared on this element
    for (const xmlNs* ns = node->nsDef; ns != nullptr; ns = ns->next)
      if (ns->prefix != nullptr && XmlText(ns->href) != uri) Declare(prefixes, XmlText(ns->prefix), XmlText(ns->href));
    for (const xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
      std::string attributeName(XmlText(attribute->name));
      if (attribute->ns != nullptr && attribute->ns->prefix != nullptr) {
        const std::string_view prefix = XmlText(attribute->ns->prefix);
        if (prefix != "xml") Declare(prefixes, prefix, XmlText(attribute->ns->href));
        attributeName = std::string(prefix) + ":" + attributeName;
      }
      Attribute(attributeName, Texts(attribute->children));
    }
    if (node->children == nullptr) {
      text_.append("/>");
      return;
    }
    text_.append(">");
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
      if (IsElement(child))
        Element(child, uri, signature);
      else if (IsText(child))
        Content(XmlText(child->content));
    }
    text_.append("</").append(name).append(">");
  }

  [[noreturn]] void RefuseElement(const xmlNode* node) const {
    const std::string name = QualifiedName(node);
    throw EZOViDFeException(std::string(what_) +
                            (name.find(':') == std::string::npos
                                 ? " com elemento fora do namespace da " + std::string(answerNamespace_.name) + ": "
                                 : std::string(" com prefixo de namespace não permitido: ")) +
                            util::AnswerExcerpt(name));
  }

  void Declare(std::vector<std::string_view>& prefixes, std::string_view prefix, std::string_view uri) {
    if (std::find(prefixes.begin(), prefixes.end(), prefix) != prefixes.end()) return;
    prefixes.push_back(prefix);
    Attribute("xmlns:" + std::string(prefix), uri);
  }

  void Attribute(std::string_view name, std::string_view value) {
    text_.append(" ").append(name).append("=\"").append(util::EscapeXmlAttribute(value)).append("\"");
  }

  // A text as the writers write it; a carriage return, which a reader would take for a line
  // end, as a reference.
  void Content(std::string_view text) {
    const std::string escaped = util::ConverterEntidadesXML(text, false, true);
    text_.append(escaped.find('\r') == std::string::npos ? escaped : util::ReplaceAll(escaped, "\r", "&#13;"));
  }

  const AnswerNamespace& answerNamespace_;
  std::string_view what_;  // names the text in a refusal
  std::string text_;
};

bool IsSoapFault(const xmlNode* node) {
  const std::string_view uri = NamespaceOf(node);
  return LocalName(node) == "Fault" && (uri == kSoap12 || uri == kSoap11);
}

// The reason a SOAP Fault gives: its faultstring (SOAP 1.1) or its Reason's first Text (1.2).
std::string FaultReason(const xmlNode* fault) {
  for (const xmlNode* child : Children(fault, [](const xmlNode*) { return true; })) {
    if (LocalName(child) == "faultstring") return Texts(child->children);
    if (LocalName(child) != "Reason") continue;
    const std::vector<const xmlNode*> texts =
        Children(child, [](const xmlNode* text) { return LocalName(text) == "Text"; });
    if (!texts.empty()) return Texts(texts.front()->children);
  }
  return {};
}

// A SOAP Fault where the answer goes refuses it, named as one with its reason.
void RefuseFaults(const std::vector<const xmlNode*>& elements) {
  for (const xmlNode* element : elements) {
    if (!IsSoapFault(element)) continue;
    const std::string reason = util::Trim(FaultReason(element));
    Refuse(" com falha SOAP (Fault)" +
           (reason.empty() ? std::string(", sem motivo") : ": " + util::AnswerExcerpt(reason)));
  }
}

// The child elements of `node`, which SOAP puts the answer in, holding nothing else but blanks,
// comments and processing instructions: a SOAP Fault among them, or text beside them, refuses
// the answer.
std::vector<const xmlNode*> OnlyElements(const xmlNode* node) {
  const std::vector<const xmlNode*> elements = Children(node, [](const xmlNode*) { return true; });
  RefuseFaults(elements);
  if (!Blank(Texts(node->children)))
    Refuse(" com texto em <" + util::AnswerExcerpt(QualifiedName(node)) + ">, onde só cabe a resposta");
  return elements;
}

// A prefix libxml2 could not bind stays in the element's name, with no namespace.
void RequireBoundPrefix(const xmlNode* node) {
  if (node->ns == nullptr && XmlText(node->name).find(':') != std::string_view::npos)
    Refuse(" com prefixo de namespace não permitido: " + util::AnswerExcerpt(QualifiedName(node)));
}

// The element of the answer inside the result element `result`: its one child element, or
// the answer its text carries.
std::string AnswerInResult(const xmlNode* result, const AnswerNamespace& answerNamespace) {
  const std::string name(LocalName(result));
  const std::vector<const xmlNode*> answers = Children(result, [](const xmlNode*) { return true; });
  RefuseFaults(answers);
  if (answers.size() > 1) Refuse(" com mais de uma resposta em <" + util::AnswerExcerpt(name) + ">");
  const std::string text = Texts(result->children);
  if (answers.empty()) {
    const std::string carried = util::Trim(text);
    return carried.empty() ? std::string() : DocumentAnswer(carried, answerNamespace);
  }
  if (!Blank(text)) Refuse(" com texto ao lado da resposta em <" + util::AnswerExcerpt(name) + ">");
  return AnswerWriter(answerNamespace, kWhat).Write(answers.front());
}

// The one element among `elements`, those of `holder` (the Body, or the operation's answer in
// it), refusing a second one; none when there is none.
const xmlNode* OneElement(const xmlNode* holder, const std::vector<const xmlNode*>& elements,
                          const std::function<bool(const xmlNode*)>& isResult) {
  if (elements.size() > 1) {
    const std::string second = "<" + util::AnswerExcerpt(QualifiedName(elements[1])) + ">";
    if (std::count_if(elements.begin(), elements.end(), isResult) > 1)
      Refuse(" com mais de um elemento de resultado no Body: " + second);
    Refuse(" com mais de um elemento em <" + util::AnswerExcerpt(QualifiedName(holder)) + ">: " + second);
  }
  if (elements.empty()) return nullptr;
  RequireBoundPrefix(elements.front());
  return elements.front();
}

bool IsSoapEnvelope(const xmlNode* root) {
  const std::string_view soap = NamespaceOf(root);
  return LocalName(root) == "Envelope" && (soap == kSoap12 || soap == kSoap11);
}

// The Body elements of the SOAP envelope `root`.
std::vector<const xmlNode*> Bodies(const xmlNode* root) {
  const std::string_view soap = NamespaceOf(root);
  return Children(root,
                  [soap](const xmlNode* child) { return LocalName(child) == "Body" && NamespaceOf(child) == soap; });
}

// The reason the SOAP Fault among the children of `bodies`, when it is one Body, gives.
std::optional<std::string> BodyFaultReason(const std::vector<const xmlNode*>& bodies) {
  if (bodies.size() != 1) return std::nullopt;
  const std::vector<const xmlNode*> faults = Children(bodies.front(), IsSoapFault);
  if (faults.empty()) return std::nullopt;
  return util::Trim(FaultReason(faults.front()));
}

// The answer of the envelope whose root is `root`, with the Body elements `bodies`.
std::string AnswerOfEnvelope(const xmlNode* root, const std::vector<const xmlNode*>& bodies,
                             const std::vector<std::string>& results, const AnswerNamespace& answerNamespace) {
  if (!IsSoapEnvelope(root)) Refuse(" não é um envelope SOAP: <" + util::AnswerExcerpt(QualifiedName(root)) + ">");
  if (bodies.size() != 1)
    Refuse(bodies.empty() ? " sem o Body do envelope SOAP" : " com mais de um Body no envelope SOAP");
  const std::function<bool(const xmlNode*)> isResult = [&results](const xmlNode* child) {
    const std::string name = util::UpperCase(LocalName(child));
    return std::any_of(results.begin(), results.end(),
                       [&name](const std::string& result) { return util::UpperCase(result) == name; });
  };
  // The Body holds the result element, or the operation's answer a .NET service wraps it in;
  // an empty one, or an empty operation's answer, holds no answer.
  const xmlNode* content = OneElement(bodies.front(), OnlyElements(bodies.front()), isResult);
  if (content == nullptr) return {};
  if (isResult(content)) return AnswerInResult(content, answerNamespace);
  const std::vector<const xmlNode*> inside = OnlyElements(content);
  if (!inside.empty() && std::none_of(inside.begin(), inside.end(), isResult))
    Refuse(" sem elemento de resultado no Body: <" + util::AnswerExcerpt(QualifiedName(content)) + ">");
  const xmlNode* result = OneElement(content, inside, isResult);
  if (result == nullptr) return {};
  return AnswerInResult(result, answerNamespace);
}

// The document libxml2 reads from an answer's bytes, in the encoding they declare; none when
// they are no text in it or no well-formed XML.
DocumentoXml AnswerDocument(std::string_view bytes) {
  try {
    return ParseWellFormedXml(util::XmlTextInUtf8(bytes), kWhat);
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

std::string EnvelopeAnswer(std::string_view envelope, const std::vector<std::string>& results,
                           const AnswerNamespace& answerNamespace) {
  DocumentoXml document;
  try {
    document = ParseWellFormedXml(envelope, kWhat);
  } catch (const EZOViDFeException& refusal) {
    throw EUnreadAnswer(refusal.what(), AnswerReading{});
  }
  const xmlNode* root = xmlDocGetRootElement(document.get());
  const std::vector<const xmlNode*> bodies = IsSoapEnvelope(root) ? Bodies(root) : std::vector<const xmlNode*>();
  try {
    return AnswerOfEnvelope(root, bodies, results, answerNamespace);
  } catch (const EZOViDFeException& refusal) {
    throw EUnreadAnswer(refusal.what(), AnswerReading{true, BodyFaultReason(bodies)});
  }
}

AnswerReading ReadingOfAnswer(std::string_view bytes) {
  const DocumentoXml document = AnswerDocument(bytes);
  if (!document) return {};
  const xmlNode* root = xmlDocGetRootElement(document.get());
  return {true, IsSoapEnvelope(root) ? BodyFaultReason(Bodies(root)) : std::nullopt};
}

bool MayHoldSoapFault(std::string_view bytes) {
  using namespace std::string_view_literals;
  if (bytes.starts_with("\xFF\xFE")) return bytes.find("F\0a\0u\0l\0t\0"sv) != std::string_view::npos;
  if (bytes.starts_with("\xFE\xFF")) return bytes.find("\0F\0a\0u\0l\0t"sv) != std::string_view::npos;
  return bytes.find("Fault") != std::string_view::npos;
}

std::string DocumentAnswer(std::string_view text, const AnswerNamespace& answerNamespace) {
  const DocumentoXml document = ParseWellFormedXml(text, kWhat);
  return AnswerWriter(answerNamespace, kWhat).Write(xmlDocGetRootElement(document.get()));
}

std::string ElementFromTree(const xmlNode* element, const AnswerNamespace& answerNamespace, std::string_view what) {
  return AnswerWriter(answerNamespace, what).Write(element);
}

}  // namespace dfe
