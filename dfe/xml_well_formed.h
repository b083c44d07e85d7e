#pragma once
// The check every XML text from outside passes before anything reads it: the readers of this
// system scan text, so they read a text the way XML does only when it is plain, well-formed
// XML. libxml2 decides, reading with no DTD, no entity substitution and no network; a
// document type declaration is refused outright (SOAP forbids one and the fiscal layouts use
// none), so no declared entity or internal subset ever reaches a reader. A NUL character is
// refused before libxml2 reads anything: libxml2 takes it for the end of the text, so what
// follows it would reach a reader unchecked. Namespaces are the readers' own concern: each
// decides which namespace the elements it reads must be in.
#include <string_view>

#include "dfe/xml_libxml2.h"

namespace dfe {

// Raises EZOViDFeException when `text` (UTF-8, as util::XmlTextInUtf8 gives it) is not one
// well-formed XML document: "<what> não é XML bem formado:
// <libxml2's reason> (linha N)", "<what> não é XML bem formado: caractere nulo (linha N)", or
// "<what> traz uma declaração DOCTYPE, que não é aceita".
void RequireWellFormedXml(std::string_view text, std::string_view what);

// The same check, giving the document libxml2 parsed: read in UTF-8 whatever encoding its
// declaration names.
DocumentoXml ParseWellFormedXml(std::string_view text, std::string_view what);

// The same for a text of fiscal documents one after the other: elements, each well-formed,
// with only blanks, comments and processing instructions between them and an XML declaration
// at most at its very start, which must be one libxml2 reads. Text outside the elements raises
// too. Gives the documents as libxml2 parsed them: the children of the root element of the
// document returned, in the order written.
DocumentoXml ParseWellFormedXmlDocuments(std::string_view text, std::string_view what);

}  // namespace dfe
