#include "dfe/xml_well_formed.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "dfe/base/dfe_exception.h"
#include "dfe/xml_libxml2.h"
#include "util/strings.h"
#include "util/xml_tag.h"
#include "util/xml_text.h"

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

// Where the white space, comments and processing instructions at text[from] end, as
// written: a character reference is text, even one to white space, and so is a CDATA section.
std::size_t PastBlanksAndMarkup(std::string_view text, std::size_t from) {
  while (from < text.size()) {
    if (util::IsXmlSpace(text[from]))
      ++from;
    else if (text.substr(from).starts_with("<!--") || text.substr(from).starts_with("<?"))
      from = std::min(util::EndOfMarkup(text, from), text.size());
    else
      break;
  }
  return from;
}

// Whether the well-formed `text` holds nothing but its elements, white space, comments and
// processing instructions, each top-level element passed over whole.
bool NothingOutsideElements(std::string_view text) {
  for (std::size_t from = PastBlanksAndMarkup(text, 0); from < text.size(); from = PastBlanksAndMarkup(text, from)) {
    if (text[from] != '<' || util::IsSpecialMarkup(text, from)) return false;
    const std::optional<util::XmlElementSpan> element =
        util::FindElementAtDepth(text, util::FirstStartTagName(text, from, text.size()), 0, from);
    if (!element || element->start != from) return false;
    from = element->end;
  }
  return true;
}

}  // namespace

void RequireWellFormedXml(std::string_view text, std::string_view what) { ParseWellFormedXml(text, what); }

DocumentoXml ParseWellFormedXmlDocuments(std::string_view text, std::string_view what) {
  // The declaration may open the text only, and libxml2 reads it as the declaration of one
  // document; the documents are the content of that document's element, where a DOCTYPE or a
  // second declaration is no longer well-formed.
  const std::size_t start = util::EndOfLeadingDeclaration(text);
  std::string wrapped;
  wrapped.reserve(text.size() + 2 * kWrapper.size() + 5);
  wrapped.append(text.substr(0, start)).append("<").append(kWrapper).append(">").append(text.substr(start));
  wrapped.append("</").append(kWrapper).append(">");
  DocumentoXml documents;
  try {
    documents = ParseWellFormedXml(wrapped, what);
  } catch (const EZOViDFeException&) {
    // A DOCTYPE is named as the fault when the text holds one.
    if (text.find("<!DOCTYPE", start) != std::string_view::npos) RefuseDocumentType(what);
    throw;
  }
  // The text between the documents is read as written: libxml2 gives it decoded.
  if (!NothingOutsideElements(text.substr(start))) Refuse(what, " não é XML bem formado: texto fora dos documentos");
  return documents;
}

}  // namespace dfe
