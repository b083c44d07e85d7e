/*
 * Turns a number into text in two steps: the mask is split into prefix, suffix and digit rules,
 * then the absolute value is rounded to the most decimals allowed and trimmed, padded and grouped.
 * The sign is added last, in front of the prefix.
 */
#include "nfe/money_format.h"

#include <cmath>

#include "util/number_format.h"

namespace nfe {

namespace {

constexpr std::string_view kNumberChars = "0#,.";

struct Mask {
  std::string prefix;
  std::string suffix;
  bool grouping = false;
  int integerDigits = 0;  // digits always written before the decimal point
  int requiredDecimals = 0;
  int optionalDecimals = 0;
};

Mask ParseMask(std::string_view text) {
  Mask mask;
  const auto start = text.find_first_of(kNumberChars);
  if (start == std::string_view::npos) {
    // With no number part the whole mask is a prefix, and the number follows it without decimals.
    mask.prefix = text;
    return mask;
  }
  auto end = text.find_first_not_of(kNumberChars, start);
  if (end == std::string_view::npos) end = text.size();
  mask.prefix = text.substr(0, start);
  mask.suffix = text.substr(end);
  const std::string_view number = text.substr(start, end - start);
  const auto point = number.find('.');
  for (char c : number.substr(0, point)) {
    if (c == ',') mask.grouping = true;
    if (c == '0') ++mask.integerDigits;
  }
  if (point != std::string_view::npos) {
    for (char c : number.substr(point + 1)) {
      // A "0" makes each "#" before it required: ".#0" gives two required decimals and no optional
      // one.
      if (c == '0') mask.requiredDecimals += mask.optionalDecimals + 1, mask.optionalDecimals = 0;
      if (c == '#') ++mask.optionalDecimals;
    }
  }
  return mask;
}

std::string GroupThousands(const std::string& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // For "1234" the separator falls at i = 1, where three digits remain.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  return out;
}

}  // namespace

std::string FormatMoney(double value, std::string_view maskText) {
  const Mask mask = ParseMask(maskText.empty() ? kMascaraValor : maskText);
  std::string text = util::FormatFixed(std::fabs(value), mask.requiredDecimals + mask.optionalDecimals, ',');
  // With "0.0##", 1.5 becomes "1,500" and loses two zeros, leaving "1,5".
  for (int k = 0; k < mask.optionalDecimals && text.back() == '0'; ++k) text.pop_back();
  if (text.back() == ',') text.pop_back();

  const auto comma = text.find(',');
  std::string integer = text.substr(0, comma);
  const std::string decimals = comma == std::string::npos ? std::string() : text.substr(comma);
  // Judged after rounding, so -0.001 under ",0.00" gives "0,00" without a sign.
  const bool isZero = text.find_first_not_of("0,") == std::string::npos;
  if (integer == "0" && mask.integerDigits == 0) integer.clear();
  if (static_cast<int>(integer.size()) < mask.integerDigits)
    integer.insert(0, mask.integerDigits - integer.size(), '0');
  // Grouping follows the padding so that added zeros are grouped too: 5 under ",0000" gives
  // "0.005".
  if (mask.grouping) integer = GroupThousands(integer);

  const std::string sign = value < 0 && !isZero ? "-" : "";
  return sign + mask.prefix + integer + decimals + mask.suffix;
}

std::string FormatMoney(util::Currency value, std::string_view mask) { return FormatMoney(value.ToDouble(), mask); }

}  // namespace nfe
