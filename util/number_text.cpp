/*
 * Converts between numbers and text in both directions, keeping no state. Reading goes through
 * ParseNumberBR, or, for digits with an implied decimal point, through a rebuilt text given to
 * TryParseDouble. Writing lets FormatFixed or DoubleToText do the rounding, then only edits the
 * characters, so no second rounding creeps in.
 */
#include "util/number_text.h"

#include <cstdlib>

#include "util/errors.h"
#include "util/number_format.h"
#include "util/strings.h"

namespace util {

namespace {

[[noreturn]] void ThrowNotANumber(std::string_view texto) {
  throw ConvertError("'" + std::string(texto) + "' não é um número válido");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double TextoParaNumeroEstrito(std::string_view Texto) { return ParseNumberBR(Texto); }

double TextoParaNumero(std::string_view Texto, double Padrao) {
  if (Texto.empty()) return Padrao;
  try {
    return TextoParaNumeroEstrito(Texto);
  } catch (const ConvertError&) {
    // Only ConvertError falls back to Padrao; any other exception still reaches the caller.
    return Padrao;
  }
}

double TextoSemSeparadorParaValor(std::string_view Texto, std::int16_t Casas) {
  const std::string trimmed = Trim(Texto);
  std::string_view digits = trimmed;
  std::string number;
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
    if (digits[0] == '-') number = "-";
    digits.remove_prefix(1);
  }
  if (digits.empty()) ThrowNotANumber(Texto);
  for (char c : digits)
    if (!IsDigit(c)) ThrowNotANumber(Texto);
  // The sign stays in front of the padding, so "-5" with 2 reads as -0.05.
  const std::size_t places = Casas > 0 ? static_cast<std::size_t>(Casas) : 0;
  if (digits.size() < places) number.append(places - digits.size(), '0');
  number.append(digits);
  // Counting from the end keeps the sign out of it: "-5" with 2 is "-05" here and becomes "-.05";
  // with 0 places the point lands last.
  number.insert(number.size() - places, 1, '.');
  double value = 0;
  if (!TryParseDouble(number, value)) ThrowNotANumber(Texto);
  return value;
}

std::string MascaraCasasDecimais(std::int16_t Casas, bool ComMilhar) {
  if (Casas <= 0) return "0";
  return (ComMilhar ? ",0." : "0.") + std::string(static_cast<std::size_t>(Casas), '0');
}

std::string FormatarDecimal(double Valor, char DecimalChar, std::string_view Mascara) {
  if (Mascara.empty()) {
    // Negative zero also equals 0, so it is replaced and loses its sign.
    std::string general = DoubleToText(Valor == 0 ? 0.0 : Valor);
    const auto point = general.find('.');
    if (point != std::string::npos) general[point] = DecimalChar;
    return general;
  }
  int required = 0;
  int optional = 0;
  const auto point = Mascara.find('.');
  if (point != std::string_view::npos) {
    for (char c : Mascara.substr(point + 1)) {
      // A "0" makes every "#" before it required too: "0.#0" gives two required places.
      if (c == '0')
        required += optional + 1, optional = 0;
      else if (c == '#')
        ++optional;
    }
  }
  std::string text = FormatFixed(Valor, required + optional, DecimalChar);
  // Stopping after `optional` zeros protects the required ones: 1.5 with "0.0##" goes from "1.500"
  // to "1.5".
  for (int k = 0; k < optional && text.back() == '0'; ++k) text.pop_back();
  if (text.back() == DecimalChar) text.pop_back();
  return text;
}

std::string ValorSemSeparadorDecimal(double Valor, std::int16_t Casas) {
  const std::string fixed = FormatFixed(Valor, std::abs(static_cast<int>(Casas)));
  std::string out;
  std::size_t i = 0;
  // The sign is set aside so the zeros behind it can be skipped; the last digit always stays, so
  // "0.00" gives "0" and "-0.13" gives "-13".
  if (fixed[0] == '-') out = "-", i = 1;
  while (i + 1 < fixed.size() && (fixed[i] == '0' || fixed[i] == '.')) ++i;
  for (; i < fixed.size(); ++i)
    if (fixed[i] != '.') out += fixed[i];
  return out;
}

}  // namespace util
