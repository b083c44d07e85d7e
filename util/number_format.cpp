/*
 * Converts numbers, money and dates to text, with Brazilian separators or characters given by the
 * caller, and parses such text back. FormatFixed does its own decimal rounding on digits, while
 * money is only rearranged from the text that Currency produces. The two BR parsers first rewrite
 * the separators, then leave the reading to TryParseDouble or Currency::Parse. They treat a lone
 * dot differently: "1.500" is 1.5 as a number and 1500 as money.
 */
#include "util/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "util/errors.h"
#include "util/strings.h"

namespace util {

namespace {
// "-1234.56" -> "-1.234,56" for the given characters.
std::string Localize(const std::string& plain, char decimalChar, char thousands) {
  // The sign is set aside so that it does not count as a digit; otherwise "-123" would become
  // "-.123".
  const bool negative = !plain.empty() && plain[0] == '-';
  const std::string body = negative ? plain.substr(1) : plain;
  const auto point = body.find('.');
  std::string whole = body.substr(0, point);
  // Works from the right so earlier positions stay valid: "1234567" becomes "1234.567", then
  // "1.234.567".
  if (thousands != '\0')
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3)
      whole.insert(static_cast<std::size_t>(i), 1, thousands);
  std::string out = negative ? "-" + whole : whole;
  if (point != std::string::npos) out += decimalChar + body.substr(point + 1);
  return out;
}
}  // namespace

std::string FormatFixed(double value, int decimals, char decimalChar, char thousands) {
  if (decimals < 0) decimals = 0;
  // The steps below need an exponent, which to_chars does not write for these values.
  if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : value > 0 ? "INF" : "-INF";
  // 15 significant digits: d.dddddddddddddde±X
  char buffer[64];
  // Rounding starts from 15 decimal digits, not from the binary value: 1.005 is stored slightly
  // below 1.005, yet with two decimals it gives 1.01.
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value), std::chars_format::scientific, 14);
  *written.ptr = '\0';
  std::string mantissa;
  for (const char* p = buffer; *p && *p != 'e'; ++p)
    if (*p != '.') mantissa += *p;
  const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
  // digits holds the number as integer digits followed by `decimals` fraction digits.
  std::string digits;
  const int pointAt = exponent + 1;  // digits of mantissa before the decimal point
  const int wanted = pointAt + decimals;
  // The value is below a tenth of the last place shown, so it rounds to zero.
  if (wanted < 0) {
    digits = "0";
  } else {
    digits.assign(mantissa, 0, static_cast<std::size_t>(wanted));
    digits.resize(static_cast<std::size_t>(wanted), '0');
    const bool roundUp =
        wanted < static_cast<int>(mantissa.size()) && mantissa[static_cast<std::size_t>(wanted)] >= '5';
    // Trailing nines turn to zeros and the carry moves left. 9.99 with one decimal has the digits
    // "99", which become "00" and then "100", read as 10.0.
    if (roundUp) {
      int i = static_cast<int>(digits.size()) - 1;
      while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
      if (i >= 0)
        ++digits[static_cast<std::size_t>(i)];
      else
        digits.insert(0, "1");
    }
  }
  // Guarantees a digit before the decimal sign: 0.05 with one decimal rounds to "1", is padded to
  // "01" and gives 0.1.
  if (static_cast<int>(digits.size()) <= decimals)
    digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
  const std::size_t wholeSize = digits.size() - static_cast<std::size_t>(decimals);
  const std::size_t firstNonZero = std::min(digits.find_first_not_of('0'), wholeSize - 1);
  // Keeps a value that rounds to zero from showing a minus: -0.001 with two decimals gives 0.00.
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  // The whole part without leading zeros and with `thousands` every three digits, then the fraction.
  std::string out = value < 0 && !zero ? "-" : "";
  for (std::size_t i = firstNonZero; i < wholeSize; ++i) {
    if (thousands != '\0' && i > firstNonZero && (wholeSize - i) % 3 == 0) out += thousands;
    out += digits[i];
  }
  if (decimals > 0) out.append(1, decimalChar).append(digits, wholeSize);
  return out;
}

std::string FormatNumberBR(double value, int decimals) { return FormatFixed(value, decimals, ',', '.'); }

std::string FormatMoneyBR(Currency value, int decimals) { return Localize(value.ToString(decimals, '.'), ',', '.'); }

// An empty date would otherwise print as 30/12/1899.
std::string FormatDateBR(DateTime value) { return value.IsEmpty() ? std::string() : value.Format("dd/mm/yyyy"); }

std::string FormatDateTimeBR(DateTime value) {
  return value.IsEmpty() ? std::string() : value.Format("dd/mm/yyyy hh:nn:ss");
}

double ParseNumberBR(std::string_view input) {
  std::string text = Trim(input);
  // The last separator of either kind is the decimal one and the others are dropped: "1.234,56"
  // gives 1234.56.
  const auto last = text.find_last_of(".,");
  std::string normal;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '.' || text[i] == ',') {
      if (i == last) normal += '.';
    } else {
      normal += text[i];
    }
  }
  double value = 0;
  if (!TryParseDouble(normal, value)) throw ConvertError("'" + text + "' não é um número válido");
  return value;
}

Currency ParseMoneyBR(std::string_view input) {
  const std::string text = Trim(input);
  const ConvertError refused("'" + text +
                             "' não é um valor: o ponto separa os milhares (1.500) e a vírgula, os centavos (1,50)");
  const std::size_t comma = text.find(',');
  const std::string whole = text.substr(0, comma);
  const std::size_t firstDot = whole.find('.');
  std::string plain = whole.substr(0, firstDot);
  if (firstDot != std::string::npos) {
    // One to three digits before the first ".", then groups of a "." and three digits.
    const std::size_t leading = firstDot - (plain.starts_with('-') || plain.starts_with('+') ? 1 : 0);
    // Each group takes four characters, so this length test ensures three characters after every
    // dot the loop visits. "1.234.567" has 8 characters from its first dot and passes; "12.34" has
    // 3 and is refused.
    if (leading == 0 || leading > 3 || (whole.size() - firstDot) % 4 != 0) throw refused;
    for (std::size_t dot = firstDot; dot < whole.size(); dot += 4) {
      const std::string group = whole.substr(dot + 1, 3);
      if (whole[dot] != '.' || group.find_first_not_of("0123456789") != std::string::npos) throw refused;
      plain += group;
    }
  }
  if (comma != std::string::npos) plain += text.substr(comma);
  try {
    return Currency::Parse(plain);
  } catch (const ConvertError&) {
    // Replaces the message of Currency::Parse with the one that explains the separators.
    throw refused;
  }
}

std::string DoubleToText(double value, int precision) {
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
  return std::string(buffer, written.ptr);
}

bool TryParseDouble(std::string_view text, double& out) {
  // from_chars does not accept a leading plus.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  // Refuses "inf" and "nan", which from_chars would read.
  if (text.empty() || text.find_first_of("0123456789") == std::string_view::npos) return false;
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // Text left over counts as failure, and `out` then keeps its old value, as in the other refusals
  // here.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  // "nan(1)" passes the digit check and is read whole: it is no decimal number.
  if (!std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace util
