#pragma once
// Finds elements in an XML message text by plain text search, with the one rule every cutter
// and reader of this system uses to know a tag, and cuts one element, or its content, out.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace util {

// XML's white space: blank, tab, line feed and carriage return.
constexpr bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The tag rule. A start tag of `name` is "<" + name followed by XML white space, "/" or ">";
// an end tag is "</" + name followed by white space or ">". So "<det" never matches
// "<detExport", and a start tag whose attributes begin on the next line is found like any
// other. `name` may carry attribute text after the element name: the start tag must then
// begin with exactly that text. Both give the position of the "<", or npos.
std::size_t FindStartTag(std::string_view text, std::string_view name, std::size_t from = 0);
std::size_t FindEndTag(std::string_view text, std::string_view name, std::size_t from = 0);

// Where one element stands in a text: [start, end) from its "<" to the ">" that ends it,
// [contentStart, contentEnd) its content (empty for an empty element, "<name/>").
struct XmlElementSpan {
  std::size_t start;
  std::size_t contentStart;
  std::size_t contentEnd;
  std::size_t end;
};

// The first element whose start tag (FindStartTag of `startName`) stands at or after `from`,
// up to the first end tag of `endName` after its start tag; an empty element is the start
// tag alone. An element that holds another of its own name therefore ends at the inner end
// tag. Nothing when the start tag, its ">" or the end tag is missing.
std::optional<XmlElementSpan> FindElement(std::string_view text, std::string_view startName, std::string_view endName,
                                          std::size_t from = 0);
inline std::optional<XmlElementSpan> FindElement(std::string_view text, std::string_view name) {
  return FindElement(text, name, name);
}

// Where an attribute stands in a text: its name, and its value between the quotes.
struct XmlAttributeSpan {
  std::size_t name;
  std::size_t valueStart;
  std::size_t valueLength;
};

// The first attribute `name` at or after `from`: the name after XML white space, then "="
// (white space allowed around it) and a value between double quotes or apostrophes. A value
// without its closing quote is no value.
std::optional<XmlAttributeSpan> FindAttribute(std::string_view text, std::string_view name, std::size_t from = 0);

// Whether a start tag declares a default namespace: an attribute xmlns (FindAttribute).
bool DeclaresDefaultNamespace(std::string_view startTag);

// The first element named in the text with a namespace prefix ("nfe:NFe" in
// "<nfe:NFe xmlns:nfe=...>"), start or end tag; "" when no element has one. Declarations,
// comments and CDATA sections are passed over.
std::string FirstPrefixedElement(std::string_view text);

// The element Tag of Texto (FindElement): ElementoInteiro gives the whole element, otherwise
// its content (nested elements included). IgnorarCaixa compares ASCII and Latin-1 letters
// ignoring case; the result is always cut from Texto. Without the element the result is "",
// unless ComPrefixo: then the prefix that Texto writes before the first ":Tag"
// (case-sensitive, back to the "<" before it) is tried once, as "prefix:Tag".
std::string ExtrairConteudoTag(std::string_view Texto, std::string_view Tag, bool ElementoInteiro, bool ComPrefixo,
                               bool IgnorarCaixa);

// The first result of ExtrairConteudoTag over Tags, in order, that is not blank,
// trimmed; "" when there is none.
std::string ExtrairConteudoPrimeiraTag(const std::vector<std::string>& Tags, std::string_view Texto,
                                       bool ElementoInteiro, bool ComPrefixo, bool IgnorarCaixa);

}  // namespace util
