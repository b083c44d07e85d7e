#pragma once
// Certificate serial numbers as the settings and the security facade keep them.
#include <string>

namespace dfe {

// The serial without blanks, in upper case ("1a 2b" gives "1A2B").
std::string NormalizarNumeroSerie(const std::string& numeroSerie);

}  // namespace dfe
