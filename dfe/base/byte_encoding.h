#pragma once
// Byte encodings of the fiscal-document layers: upper-case hexadecimal and standard Base64.
#include <string>
#include <string_view>

namespace dfe {

std::string BytesParaHexa(std::string_view bytes);    // two upper-case digits per byte
std::string CodificarBase64(std::string_view bytes);  // one line, with padding
// Blanks and line breaks are ignored; text that is not Base64 gives an empty result.
std::string DecodificarBase64(std::string_view text);

}  // namespace dfe
