#pragma once
// Where a new last child of an element goes in an XML text, when the text can take it
// by splicing: a signed document is then its text with the signature written in, with
// no need to write the whole tree back out.
#include <cstddef>
#include <optional>
#include <string_view>

namespace dfe {

// The offset of the end tag of the first element whose local name is `elemento` (the
// root element when `elemento` is empty). Nothing when there is no such element or when
// `xml` is not exactly the text that libxml2 writes back from its own parse of it (in
// a single line, without declaration, empty elements with an end tag): only double
// quotes and single blanks inside tags, namespace declarations before the other
// attributes, no comment, CDATA section, processing instruction or DOCTYPE, ASCII
// attribute values without tabs, no ">" outside tags, and no references but the
// escapes libxml2 writes ("&lt;", "&gt;", "&amp;", and "&quot;" in attribute values).
// The text is taken to be well-formed: the caller has parsed it.
std::optional<std::size_t> AppendPoint(std::string_view xml, std::string_view elemento);

}  // namespace dfe
