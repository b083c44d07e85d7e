#include "dfe/xml_well_formed.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <climits>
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

// `text` read as one document by the parser the signer and validator use (LerXmlSeguro);
// raises with libxml2's reason when it is not well-formed or carries a DOCTYPE.
DocumentoXml Parse(std::string_view text, std::string_view what) {
  if (text.size() > static_cast<std::size_t>(INT_MAX)) Refuse(what, " não é XML bem formado: texto grande demais");
  std::string doctype;
  DocumentoXml document = LerXmlSeguro(text, doctype);
  if (document) return document;
  if (!doctype.empty()) RefuseDocumentType(what);
  const xmlError* error = xmlGetLastError();
  if (error == nullptr || error->code == XML_ERR_OK) Refuse(what, " não é XML bem formado");
  Refuse(what, " não é XML bem formado: " + util::TrimRight(error->message != nullptr ? error->message : "") +
                   " (linha " + std::to_string(error->line) + ")");
}

// Whether text[from, to) is only white space, comments and processing instructions as
// written: a character reference is text, even one to white space, and so is a CDATA section.
bool OnlyBlanksAndMarkup(std::string_view text, std::size_t from, std::size_t to) {
  for (std::size_t at = from; at < to;) {
    if (util::IsXmlSpace(text[at])) {
      ++at;
    } else if (text.substr(at).starts_with("<!--") || text.substr(at).starts_with("<?")) {
      at = util::EndOfMarkup(text, at);
    } else {
      return false;
    }
  }
  return true;
}

// Whether the well-formed `text` holds nothing but its elements, white space, comments and
// processing instructions.
bool NothingOutsideElements(std::string_view text) {
  int depth = 0;
  std::size_t from = 0;
  for (const util::XmlTag& tag : util::Tags(text)) {
    if (depth == 0 && !OnlyBlanksAndMarkup(text, from, tag.start)) return false;
    depth += tag.isEnd ? -1 : tag.isEmpty ? 0 : 1;
    from = tag.end;
  }
  return OnlyBlanksAndMarkup(text, from, text.size());
}

}  // namespace

void RequireWellFormedXml(std::string_view text, std::string_view what) { Parse(text, what); }

void RequireWellFormedXmlDocuments(std::string_view text, std::string_view what) {
  // The declaration may open the text only, and libxml2 reads it as the declaration of one
  // document; the documents are the content of that document's element, where a DOCTYPE or a
  // second declaration is no longer well-formed.
  const std::size_t start = util::EndOfLeadingDeclaration(text);
  std::string wrapped;
  wrapped.reserve(text.size() + 2 * kWrapper.size() + 5);
  wrapped.append(text.substr(0, start)).append("<").append(kWrapper).append(">").append(text.substr(start));
  wrapped.append("</").append(kWrapper).append(">");
  try {
    Parse(wrapped, what);
  } catch (const EZOViDFeException&) {
    // A DOCTYPE is named as the fault when the text holds one.
    if (text.find("<!DOCTYPE", start) != std::string_view::npos) RefuseDocumentType(what);
    throw;
  }
  // The text between the documents is read as written: libxml2 gives it decoded.
  if (!NothingOutsideElements(text.substr(start))) Refuse(what, " não é XML bem formado: texto fora dos documentos");
}

}  // namespace dfe
