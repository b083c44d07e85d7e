#pragma once
// hashCSRT of the technical-responsible group of an NF-e.
#include <string>
#include <string_view>

namespace dfe {

// SHA-1 of the CSRT followed by the access key (as Windows-1252 bytes), in Base64:
// 28 characters.
std::string ObterHashCSRT(std::string_view CSRT, std::string_view ChaveAcesso);

}  // namespace dfe
