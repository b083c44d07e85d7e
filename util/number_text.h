#pragma once
// Number texts of the XML road: reading with either decimal separator, writing with a
// chosen decimal character and never any grouping, whatever the machine locale.
#include <cstdint>
#include <string>
#include <string_view>

namespace util {

// The trimmed text as a number where the last "." or "," is the decimal point and the
// others are dropped: "1.234,56" and "1,234.56" give 1234.56. Throws ConvertError.
double TextoParaNumeroEstrito(std::string_view Texto);
// As above, but Padrao for an empty text or one that is no number.
double TextoParaNumero(std::string_view Texto, double Padrao);

// A text of digits (with an optional sign) whose last Casas digits are decimals:
// "12345" with 2 gives 123.45, "5" with 2 gives 0.05. Throws ConvertError.
double TextoSemSeparadorParaValor(std::string_view Texto, std::int16_t Casas);

// "0" for Casas <= 0, else "0." and Casas zeros, with "," in front when ComMilhar.
std::string MascaraCasasDecimais(std::int16_t Casas, bool ComMilhar);

// The value written with the mask, rounded half away from zero, with DecimalChar as the
// decimal point and no grouping characters. The mask's decimal part sets the places:
// each "0" is always written, each "#" only when it is not a trailing zero; a "," in the
// mask (grouping) changes nothing, since grouping is never written. An empty mask gives
// the general form: up to 15 significant digits, no trailing zeros, exponent notation
// for very large or very small magnitudes.
std::string FormatarDecimal(double Valor, char DecimalChar, std::string_view Mascara);

// The value times 10^|Casas|, rounded half away from zero, as a whole number:
// 1.5 with 2 gives "150", -0.125 with 2 gives "-13".
std::string ValorSemSeparadorDecimal(double Valor, std::int16_t Casas);

}  // namespace util
