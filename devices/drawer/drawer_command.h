#pragma once
// The drawer's command notation: "#27,#112,#0,#25,#250 | Epson" stands for the bytes 27, 112,
// 0, 25 and 250. Only the text before the first " | " counts; it is trimmed and cut into
// items at commas; an item "#" + a whole number is the byte of its low eight bits, any other
// item its own characters. A comma that would start an empty item (leading, or after another
// comma) is no separator but the first character of the next item, which is then literal.
// Blanks stay, so " #27" is literal text.
#include <string>
#include <string_view>

namespace devices {

std::string DecodificarComandoGaveta(std::string_view strComando);

}  // namespace devices
