#pragma once
// The 27 Brazilian states with their IBGE codes. Both lookups answer "not a state" with a
// value instead of raising; the national codes 90 and 91 are not states here.
#include <string>
#include <string_view>

namespace pcn {

// The IBGE code of a state abbreviation, matched exactly ("sp" is not a state); -1 when
// the text is not a state.
int UFParaCodigoUF(std::string_view uf);
// The abbreviation of an IBGE state code; empty when the code is not a state.
std::string CodigoUFParaUF(int codigo);

}  // namespace pcn
