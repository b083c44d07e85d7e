#pragma once
// Finds elements in an XML message text by scanning its tags, with the one rule every cutter
// and reader of this system uses to know a tag, and cuts one element, or its content, out.
// Comments, processing instructions, CDATA sections and declarations are markup that holds no
// tag: whatever they hold is passed over wherever they stand.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace util {

// XML's white space: blank, tab, line feed and carriage return.
constexpr bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Where the markup that starts at text[at] (a "<") ends, one past its last character: the
// ">" of a tag (a ">" inside a quoted attribute value does not end it), the "-->" of a
// comment, the "?>" of a processing instruction, the "]]>" of a CDATA section or the ">" of
// a declaration such as DOCTYPE. npos when it never ends.
std::size_t EndOfMarkup(std::string_view text, std::size_t at);

// Whether the markup at text[at] is a comment, processing instruction, CDATA section or
// declaration ("<!" or "<?"), that is, no start or end tag.
constexpr bool IsSpecialMarkup(std::string_view text, std::size_t at) {
  return at + 1 < text.size() && (text[at + 1] == '!' || text[at + 1] == '?');
}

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
// up to its own end tag of `endName`: every element of that name nested in it is closed
// first. An empty element is the start tag alone. Nothing when the start tag, its ">" or the
// end tag is missing.
std::optional<XmlElementSpan> FindElement(std::string_view text, std::string_view startName, std::string_view endName,
                                          std::size_t from = 0);
inline std::optional<XmlElementSpan> FindElement(std::string_view text, std::string_view name) {
  return FindElement(text, name, name);
}

// The first element named `name` (exactly, by the tag rule) standing at `depth` with its start
// tag at or after `from`: depth 0 is a text's top-level elements, depth 1 the children of its
// top-level element. `from` is 0 or the end of an element found at `depth` before it; the
// search ends where the element holding that depth ends, so an element of the name nested
// deeper is never taken. For texts libxml2 found well-formed: an unclosed tag ends the search.
std::optional<XmlElementSpan> FindElementAtDepth(std::string_view text, std::string_view name, int depth,
                                                 std::size_t from = 0);

// The name of the first start tag inside [from, to) of `text`, a child element standing in a
// field's content; "" when there is none.
std::string FirstStartTagName(std::string_view text, std::size_t from, std::size_t to);

// Where an attribute stands in a text: its name, and its value between the quotes.
struct XmlAttributeSpan {
  std::size_t name;
  std::size_t valueStart;
  std::size_t valueLength;
};

// The first attribute `name` of the start tags at or after `from` (a text that begins inside
// a start tag is taken from there as that tag's attribute list): the name, "=" (white space
// allowed around it) and a value between double quotes or apostrophes. Text outside start
// tags, and attribute values, hold no attribute. A value without its closing quote is no value.
std::optional<XmlAttributeSpan> FindAttribute(std::string_view text, std::string_view name, std::size_t from = 0);

// Whether a start tag declares a default namespace: an attribute xmlns (FindAttribute).
bool DeclaresDefaultNamespace(std::string_view startTag);

// The first element named in the text with a namespace prefix ("nfe:NFe" in
// "<nfe:NFe xmlns:nfe=...>"), start or end tag; "" when no element has one.
std::string FirstPrefixedElement(std::string_view text);

// Where the element Tag of Texto stands (FindElement). IgnorarCaixa compares ASCII and
// Latin-1 letters ignoring case. Without the element, nothing, unless ComPrefixo: then the
// prefix of the first tag named "prefix:Tag" (case-sensitive) is tried once, as "prefix:Tag".
std::optional<XmlElementSpan> FindNamedElement(std::string_view Texto, std::string_view Tag, bool ComPrefixo,
                                               bool IgnorarCaixa);

// The element Tag of Texto (FindNamedElement): ElementoInteiro gives the whole element, otherwise
// its content (nested elements included), always cut from Texto; "" without the element.
std::string ExtrairConteudoTag(std::string_view Texto, std::string_view Tag, bool ElementoInteiro, bool ComPrefixo,
                               bool IgnorarCaixa);

// The first result of ExtrairConteudoTag over Tags, in order, that is not blank,
// trimmed; "" when there is none.
std::string ExtrairConteudoPrimeiraTag(const std::vector<std::string>& Tags, std::string_view Texto,
                                       bool ElementoInteiro, bool ComPrefixo, bool IgnorarCaixa);

}  // namespace util
