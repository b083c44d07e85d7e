#include "nfe/stored_documents.h"

#include <libxml/tree.h>

#include <array>

#include "dfe/soap_answer.h"
#include "dfe/xml_libxml2.h"
#include "dfe/xml_well_formed.h"
#include "nfe/model/nfe_reader.h"
#include "nfe/model/nfe_writer.h"
#include "nfe/nfe_exception.h"
#include "util/errors.h"
#include "util/files.h"
#include "util/strings.h"
#include "util/xml_text.h"

namespace nfe {
namespace {

constexpr std::string_view kWhat = "XML da NF-e";
constexpr dfe::AnswerNamespace kNamespace{pcn::kNamespaceNFe, "NF-e"};

[[noreturn]] void Refuse(const std::string& reason) { throw EZOViNFeException(std::string(kWhat) + reason); }

// Refuses an element written with a namespace prefix, in `element` or inside it: the readers
// and the signature take names as written.
void RequireNoPrefix(const xmlNode* element) {
  if (element->ns != nullptr && element->ns->prefix != nullptr)
    throw EZOViNFeException(std::string(pcn::kPrefixoNaoPermitido) + dfe::QualifiedName(element));
  for (const xmlNode* child = element->children; child != nullptr; child = child->next)
    if (dfe::IsElement(child)) RequireNoPrefix(child);
}

// Whether the element is `name` in the NF-e namespace.
bool Is(const xmlNode* element, std::string_view name) {
  return dfe::XmlText(element->name) == name && element->ns != nullptr &&
         dfe::NamespaceOf(element) == pcn::kNamespaceNFe;
}

// How an element that is no document's part is named in a refusal: its name and namespace.
std::string Named(const xmlNode* element) {
  const std::string_view uri = dfe::NamespaceOf(element);
  return "<" + util::AnswerExcerpt(dfe::QualifiedName(element)) + ">" +
         (uri.empty() ? std::string(" sem namespace") : " do namespace \"" + util::AnswerExcerpt(uri) + "\"");
}

// The child elements of a wrapper: one NFe, then its protNFe.
void RequireProcessedDocument(const xmlNode* wrapper) {
  constexpr std::array<std::string_view, 2> kParts = {"NFe", "protNFe"};
  std::size_t part = 0;
  for (const xmlNode* child = wrapper->children; child != nullptr; child = child->next) {
    if (!dfe::IsElement(child)) continue;
    if (part == kParts.size() || !Is(child, kParts[part]))
      Refuse(" com " + Named(child) + " em <" + std::string(dfe::XmlText(wrapper->name)) +
             ">, que traz um NFe e seu protNFe");
    ++part;
  }
  if (part < kParts.size())
    Refuse(" com <" + std::string(dfe::XmlText(wrapper->name)) + "> sem o elemento " + std::string(kParts[part]));
}

void RequireDocument(const xmlNode* element) {
  RequireNoPrefix(element);
  if (Is(element, "NFe")) return;
  if (Is(element, "nfeProc") || Is(element, "procNFe")) return RequireProcessedDocument(element);
  Refuse(" com " + Named(element) + " onde só cabe um documento (NFe ou nfeProc do namespace da NF-e)");
}

// The tree libxml2 parsed of a stored text and its documents, each checked.
struct ParsedDocuments {
  dfe::DocumentoXml tree;
  std::vector<const xmlNode*> documents;
};

ParsedDocuments ParseDocuments(std::string_view text) {
  ParsedDocuments parsed{dfe::ParseWellFormedXmlDocuments(text, kWhat), {}};
  for (const xmlNode* node = xmlDocGetRootElement(parsed.tree.get())->children; node != nullptr; node = node->next) {
    if (!dfe::IsElement(node)) continue;
    RequireDocument(node);
    parsed.documents.push_back(node);
  }
  return parsed;
}

std::string DocumentText(const xmlNode* document) { return dfe::ElementFromTree(document, kNamespace, kWhat); }

}  // namespace

std::vector<std::string> StoredDocuments(std::string_view text) {
  const ParsedDocuments parsed = ParseDocuments(text);
  std::vector<std::string> texts;
  texts.reserve(parsed.documents.size());
  for (const xmlNode* document : parsed.documents) texts.push_back(DocumentText(document));
  return texts;
}

std::string StoredXmlText(const std::string& path) {
  try {
    return util::XmlTextInUtf8(util::ReadFileBytes(path));
  } catch (const util::ConvertError& e) {
    throw EZOViNFeException("Arquivo " + path + " ilegível: " + e.what());
  }
}

std::string OnlyStoredDocument(std::string_view text, const std::string& where) {
  return ReadOnlyStoredDocument(text, where).text;
}

StoredDocumentText ReadOnlyStoredDocument(std::string_view text, const std::string& where) {
  const ParsedDocuments parsed = ParseDocuments(text);
  if (parsed.documents.size() != 1)
    Refuse(" com " + std::to_string(parsed.documents.size()) + " documentos " + where + ", onde só cabe um");
  const xmlNode* document = parsed.documents.front();
  return {DocumentText(document), !Is(document, "NFe")};
}

std::string StoredDocument(const std::string& path) {
  return OnlyStoredDocument(StoredXmlText(path), "no arquivo " + path);
}

std::string StoredAnswer(const std::string& path) { return dfe::DocumentAnswer(StoredXmlText(path), kNamespace); }

void ReadStoredFilesFromTree(pcn::TProcNFe& proc) {
  proc.documentFileReader = StoredDocument;
  proc.answerFileReader = StoredAnswer;
}

}  // namespace nfe
