#pragma once
// Windows-1252 ("ANSI") <-> UTF-8. A character that Windows-1252 cannot hold becomes "?";
// the five bytes that Windows-1252 leaves undefined map to the C1 controls of the same value.
#include <string>
#include <string_view>

namespace util {

std::string Utf8ToCp1252(std::string_view utf8);
std::string Cp1252ToUtf8(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);
// Text read from a file: kept when it is valid UTF-8, else taken as Windows-1252.
std::string TextFromFileBytes(std::string_view bytes);

// Decodes one code point at `i` (advancing it); invalid bytes give U+FFFD and advance one byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i);
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace util
