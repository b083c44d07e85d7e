#pragma once
// The XML declaration of a document being saved.
#include <string>
#include <string_view>

namespace dfe {

// The document as UTF-8 behind exactly one declaration naming UTF-8. A text that
// already declares UTF-8 is kept as it is; any other leading declaration is replaced.
// When `conteudoEhUTF8` is false, bytes that are not valid UTF-8 are read as
// Windows-1252 (which covers ISO-8859-1 texts).
std::string XMLComDeclaracaoUTF8(std::string_view xml, bool conteudoEhUTF8);

}  // namespace dfe
