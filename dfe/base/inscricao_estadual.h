#pragma once
// Print masks of the state registration (IE). Its check is the docInscEst kind of
// TZOViValidador.
#include <string>
#include <string_view>

namespace dfe {

// The mask of an IE of that state: "*" stands for one character.
std::string MascaraInscricaoEstadual(std::string_view IE, std::string_view UF);
// The IE's letters and digits laid into its state's mask; "ISENTO" is kept as given.
std::string MascararInscricaoEstadual(std::string_view IE, std::string_view UF);

}  // namespace dfe
