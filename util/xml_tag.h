#pragma once
// Cuts one element, or its content, out of an XML message text by plain text search.
#include <string>
#include <string_view>
#include <vector>

namespace util {

// The element Tag of Texto: its start is the first "<Tag" followed by a blank or ">"
// (so "<Tagx", "<Tag/>" and a name followed by a line break are passed over).
// ElementoInteiro gives the element from its "<" to the ">" of the first "</Tag" after
// it that is followed by ">" or a blank; otherwise the text between the ">" that ends the
// start tag and the first "</Tag>" after it (nested elements included). IgnorarCaixa
// compares ASCII and Latin-1 letters ignoring case; the result is always cut from Texto.
// Without a start or an end the result is "", unless ComPrefixo: then the prefix that
// Texto writes before the first ":Tag" (case-sensitive, back to the "<" before it) is
// tried once, as "prefix:Tag".
std::string ExtrairConteudoTag(std::string_view Texto, std::string_view Tag, bool ElementoInteiro, bool ComPrefixo,
                               bool IgnorarCaixa);

// The first result of ExtrairConteudoTag over Tags, in order, that is not blank,
// trimmed; "" when there is none.
std::string ExtrairConteudoPrimeiraTag(const std::vector<std::string>& Tags, std::string_view Texto,
                                       bool ElementoInteiro, bool ComPrefixo, bool IgnorarCaixa);

}  // namespace util
