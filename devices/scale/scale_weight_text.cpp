/*
 * Converts weight fields to numbers without using any locale. ReadDecimal and ReadInteger are the
 * strict base: they take a whole field or give nothing. The weight functions on top of them unify
 * separators, divide where the field has none, and pass results through NotNegative, so a negative
 * number cannot collide with a status value.
 */
#include "devices/scale/scale_weight_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "util/strings.h"

namespace devices {

namespace {

// Drops one leading "+", which from_chars does not take.
std::string_view WithoutPlus(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  return text;
}

bool HasDigit(std::string_view text) { return text.find_first_of("0123456789") != std::string_view::npos; }

// The trimmed number with a leading sign joined to its digits: continuous outputs give the
// sign a column of its own, with blanks before the right-aligned digits ("-   1.50").
std::string JoinedSign(std::string_view text) {
  std::string number = util::Trim(text);
  if (!number.empty() && (number[0] == '+' || number[0] == '-')) {
    // In "-   1,50" the first digit is at index 4, so three blanks go and "-1,50" is left. A sign
    // with nothing after it stays alone and is refused by both readers.
    const std::size_t digits = number.find_first_not_of(' ', 1);
    if (digits != std::string::npos) number.erase(1, digits - 1);
  }
  return number;
}

}  // namespace

std::string NormalizeSeparators(std::string_view text) {
  std::string normal(text);
  for (char& c : normal) {
    if (c == '.' || c == ',') c = kWeightDecimalSeparator;
  }
  return normal;
}

std::optional<double> ReadDecimal(std::string_view text) {
  std::string number = JoinedSign(text);
  // Only the comma is a separator here. Without this test "1.5" would be accepted too, since
  // from_chars expects a point; callers that allow both normalize first.
  if (number.find('.') != std::string::npos) return std::nullopt;
  for (char& c : number) {
    if (c == kWeightDecimalSeparator) c = '.';
  }
  const std::string_view digits = WithoutPlus(number);
  // from_chars also accepts "inf" and "nan", which have no digit. A form such as "nan(1)" has one,
  // so isfinite is still needed below.
  if (!HasDigit(digits)) return std::nullopt;
  double value = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
  if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<long long> ReadInteger(std::string_view text) {
  const std::string number = JoinedSign(text);
  const std::string_view digits = WithoutPlus(number);
  // The 32-bit type sets the range: 2147483648 is out of range for from_chars and gives nothing.
  std::int32_t value = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size()) return std::nullopt;
  return value;
}

double NotNegative(double weight) {
  if (weight < 0) return kWeightNegative;
  return weight == 0 ? 0.0 : weight;  // a signed zero ("-0.000") is no weight, not -0
}

std::optional<double> StandardWeight(std::string_view field, double divisor, bool normalize) {
  // With divisor 1000, "1500" and "1.500" both give 1.5: the first is divided, the second is not.
  // Without `normalize`, "1.500" has no comma, goes to ReadInteger and gives nothing.
  const std::string text = normalize ? NormalizeSeparators(util::Trim(field)) : util::Trim(field);
  if (text.find(kWeightDecimalSeparator) == std::string::npos) {
    const auto whole = ReadInteger(text);
    if (!whole) return std::nullopt;
    return NotNegative(static_cast<double>(*whole) / divisor);
  }
  const auto decimal = ReadDecimal(text);
  if (!decimal) return std::nullopt;
  return NotNegative(*decimal);
}

std::optional<double> DecimalWeight(std::string_view field) {
  const auto decimal = ReadDecimal(NormalizeSeparators(field));
  if (!decimal) return std::nullopt;
  return NotNegative(*decimal);
}

std::optional<double> ShortOrLongWeight(std::string_view field) {
  const std::string text = NormalizeSeparators(util::Trim(field));
  if (text.size() < 11) return StandardWeight(text, 1000);
  // Whatever follows the sixth character is ignored: a long field that starts with 001500 gives
  // 1.5.
  const auto decimal = ReadDecimal(text.substr(0, 6));
  if (!decimal) return std::nullopt;
  return NotNegative(*decimal / 1000);
}

bool HasTwoDecimalsBit(std::string_view text, std::size_t position) {
  // Position 0 must be ruled out first, because position - 1 would wrap round to a huge index.
  return position >= 1 && position <= text.size() && (static_cast<unsigned char>(text[position - 1]) & 0x08) != 0;
}

double StatusFromLetter(std::string_view field, double otherwise) {
  const std::string text = util::Trim(field);
  if (text.empty()) return otherwise;
  switch (text[0]) {
    case 'I': return kWeightUnstable;
    case 'N': return kWeightNegative;
    case 'S': return kWeightOverload;
    default: return otherwise;
  }
}

}  // namespace devices
