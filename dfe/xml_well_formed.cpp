#include "dfe/xml_well_formed.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <climits>
#include <string>

#include "dfe/base/dfe_exception.h"
#include "dfe/xml_libxml2.h"
#include "util/strings.h"
#include "util/xml_tag.h"

namespace dfe {
namespace {

// The element the documents of a text are read inside, as one document.
constexpr std::string_view kWrapper = "documentos";

[[noreturn]] void Refuse(std::string_view what, const std::string& reason) {
  throw EZOViDFeException(std::string(what) + reason);
}

[[noreturn]] void RefuseDocumentType(std::string_view what) {
  Refuse(what, " traz uma declaração DOCTYPE, que não é aceita");
}

}  // namespace

DocumentoXml ParseWellFormedXml(std::string_view text, std::string_view what) {
  if (text.size() > static_cast<std::size_t>(INT_MAX)) Refuse(what, " não é XML bem formado: texto grande demais");
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
    Refuse(what,
           " não é XML bem formado: caractere nulo (linha " +
               std::to_string(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n') + 1) +
               ")");
  std::string doctype;
  DocumentoXml document = LerXmlSeguro(text, doctype);
  if (document) return document;
  if (!doctype.empty()) RefuseDocumentType(what);
  const xmlError* error = xmlGetLastError();
  if (error == nullptr || error->code == XML_ERR_OK) Refuse(what, " não é XML bem formado");
  Refuse(what, " não é XML bem formado: " + util::TrimRight(error->message != nullptr ? error->message : "") +
                   " (linha " + std::to_string(error->line) + ")");
}

namespace {

bool Blank(const xmlNode* node) {
  for (const xmlChar* c = node->content; c != nullptr && *c != 0; ++c)
    if (!util::IsXmlSpace(static_cast<char>(*c))) return false;
  return true;
}

}  // namespace

void RequireWellFormedXml(std::string_view text, std::string_view what) { ParseWellFormedXml(text, what); }

void RequireWellFormedXmlDocuments(std::string_view text, std::string_view what) {
  // The declaration may open the text only; the documents are then read as the content of
  // one element, where a DOCTYPE or a second declaration is no longer well-formed.
  std::size_t start = 0;
  if (text.starts_with("<?xml") && text.size() > 5 && util::IsXmlSpace(text[5])) {
    const std::size_t end = text.find("?>");
    if (end == std::string_view::npos) Refuse(what, " não é XML bem formado: declaração XML sem fim (linha 1)");
    start = end + 2;
  }
  std::string wrapped;
  wrapped.reserve(text.size() + 2 * kWrapper.size() + 5);
  wrapped.append("<").append(kWrapper).append(">").append(text.substr(start)).append("</").append(kWrapper).append(">");
  DocumentoXml document;
  try {
    document = ParseWellFormedXml(wrapped, what);
  } catch (const EZOViDFeException&) {
    // A DOCTYPE is named as the fault when the text holds one.
    if (text.find("<!DOCTYPE", start) != std::string_view::npos) RefuseDocumentType(what);
    throw;
  }
  for (const xmlNode* node = xmlDocGetRootElement(document.get())->children; node != nullptr; node = node->next)
    if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) && !Blank(node))
      Refuse(what, " não é XML bem formado: texto fora dos documentos");
}

}  // namespace dfe
