#pragma once
// State codes of the layout through fixed lists: the 27 IBGE state codes plus the
// national bodies 90 and 91 (both mapped to "DF"), and the abbreviations plus "EX"
// (abroad) accepted as a state. Each answers with a value instead of raising.
#include <string>
#include <string_view>

namespace pcn {

// The abbreviation of a state code; "DF" for 90 and 91; "" when CodigoUFValido is false.
std::string SiglaDoCodigoUF(int Codigo);
// The IBGE code of a state abbreviation (case-sensitive); 0 for "EX" and for any other text.
int CodigoDaSiglaUF(std::string_view UF);
// True for the 27 state codes, 90 and 91.
bool CodigoUFValido(int Codigo);
// True for the 27 abbreviations and "EX"; case-sensitive.
bool UFValida(std::string_view UF);

}  // namespace pcn
