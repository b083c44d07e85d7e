#pragma once
// Checks of the export-registration, drawback, RECOPI and NVE numbers written in an NF-e.
// They answer false for anything malformed and never raise.
#include <string_view>

namespace dfe {

// Empty or twelve zeros; otherwise 12 digits whose year (first two) lies within one year
// of the current one and whose last three form 001 to 999.
bool ChecarNumeroRE(std::string_view numero);
// Its digits (11 reduced to the last 9) must be 9, with a year within two of the current
// one and a modulo-11 check digit at the end.
bool ChecarNumeroDrawback(std::string_view numero);
// 20 digits whose last two are modulo-11 check digits (weights 1 to 18, then 1 to 19).
bool ChecarNumeroRECOPI(std::string_view numero);
// Two letters followed by four digits.
bool ChecarCodigoNVE(std::string_view codigo);

}  // namespace dfe
