#pragma once
// Bytes written as text, as the messages carry them: standard Base64 (certificates,
// compressed batches and documents) and upper-case hexadecimal (QR hashes, CSC codes).
#include <string>
#include <string_view>

namespace sefaz_standin {

// One line, with padding.
std::string EncodeBase64(std::string_view bytes);
// Blanks and line breaks are skipped; text that is not Base64 gives an empty result.
std::string DecodeBase64(std::string_view text);
// Two upper-case digits per byte.
std::string UpperHex(std::string_view bytes);

}  // namespace sefaz_standin
