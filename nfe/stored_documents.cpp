#include "nfe/stored_documents.h"

#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <cstddef>

#include "dfe/layout/signature.h"
#include "dfe/soap_answer.h"
#include "dfe/xml_libxml2.h"
#include "dfe/xml_sign_libxml2.h"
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

// The parts a signed document holds, in their order: its infNFe, then, when it has them, its
// infNFeSupl and its Signature.
struct DocumentPart {
  std::string_view name;
  std::string_view uri;
};
constexpr std::array<DocumentPart, 3> kDocumentParts = {
    {{"infNFe", pcn::kNamespaceNFe}, {"infNFeSupl", pcn::kNamespaceNFe}, {"Signature", pcn::kNamespaceAssinatura}}};

bool IsPart(const xmlNode* element, const DocumentPart& part) {
  return dfe::XmlText(element->name) == part.name && element->ns != nullptr && dfe::NamespaceOf(element) == part.uri;
}

// The child elements of an NFe: its parts, each once and in order, the infNFe first. Nothing
// else travels inside a signed document, since its signature covers the infNFe only: a
// protocol or another document put beside it would pass the signature unseen.
void RequireDocumentParts(const xmlNode* document) {
  std::size_t next = 0;
  for (const xmlNode* child = document->children; child != nullptr; child = child->next) {
    if (!dfe::IsElement(child)) continue;
    const auto* part = std::find_if(kDocumentParts.begin() + static_cast<std::ptrdiff_t>(next), kDocumentParts.end(),
                                    [child](const DocumentPart& candidate) { return IsPart(child, candidate); });
    if (part == kDocumentParts.end() || (next == 0 && part != kDocumentParts.begin()))
      Refuse(" com " + Named(child) + " em <NFe>, que traz um infNFe e, depois dele, seu infNFeSupl e sua Signature");
    next = static_cast<std::size_t>(part - kDocumentParts.begin()) + 1;
  }
  if (next == 0) Refuse(" com <NFe> sem o elemento infNFe");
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
    if (part == 0) RequireDocumentParts(child);
    ++part;
  }
  if (part < kParts.size())
    Refuse(" com <" + std::string(dfe::XmlText(wrapper->name)) + "> sem o elemento " + std::string(kParts[part]));
}

void RequireDocument(const xmlNode* element) {
  RequireNoPrefix(element);
  if (Is(element, "NFe")) return RequireDocumentParts(element);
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

const xmlNode* TheOnlyDocument(const ParsedDocuments& parsed, const std::string& where) {
  if (parsed.documents.size() != 1)
    Refuse(" com " + std::to_string(parsed.documents.size()) + " documentos " + where + ", onde só cabe um");
  return parsed.documents.front();
}

// The NFe of a document: the document itself, or the first element of its wrapper.
const xmlNode* SignedPart(const xmlNode* document) {
  if (Is(document, "NFe")) return document;
  const xmlNode* child = document->children;
  while (!dfe::IsElement(child)) child = child->next;
  return child;
}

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
  const ParsedDocuments parsed = ParseDocuments(text);
  return DocumentText(TheOnlyDocument(parsed, where));
}

StoredSignedDocument ReadStoredSignedDocument(std::string_view text, const std::string& where) {
  const ParsedDocuments parsed = ParseDocuments(text);
  const xmlNode* document = TheOnlyDocument(parsed, where);
  const xmlNode* signedPart = SignedPart(document);
  if (signedPart == document) return {DocumentText(document), false, {}};
  return {DocumentText(signedPart), true, dfe::SignerText(signedPart)};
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
