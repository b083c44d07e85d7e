#pragma once
// The states by their IBGE codes and abbreviations, as the scenario files and the register
// consultation name them.
#include <string>
#include <string_view>

namespace sefaz_standin {

// The IBGE code of a state's abbreviation ("SP" -> 35); 0 when it names no state.
int StateCode(std::string_view abbreviation);
// The abbreviation of a state's IBGE code (35 -> "SP"); empty when the code is no state's.
std::string StateAbbreviation(int code);

}  // namespace sefaz_standin
