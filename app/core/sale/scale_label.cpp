/*
 * Splits a scale label's text into a product code and a price in cents. DecodeScaleLabel returns
 * nothing unless IsScaleLabel agrees, then cuts two runs of digits, which ReadDigits turns into
 * numbers or rejects by throwing.
 */
#include "app/core/sale/scale_label.h"

#include <stdexcept>

#include "util/strings.h"

namespace {

long long ReadDigits(std::string_view digits, std::string_view label) {
  // Eighteen digits keep the value below 10^18, so the long long cannot overflow.
  if (digits.empty() || digits.size() > 18) {
    throw std::runtime_error("'" + std::string(label) + "' não é uma etiqueta de balança válida");
  }
  long long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9')
      throw std::runtime_error("'" + std::string(label) + "' não é uma etiqueta de balança válida");
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

bool HasScaleLabelShape(std::string_view text) { return text.size() >= 12 && (text[0] == '1' || text[0] == '2'); }

bool IsScaleLabel(std::string_view text, int priceDigits) { return priceDigits > 0 && HasScaleLabelShape(text); }

std::optional<ScaleLabel> DecodeScaleLabel(std::string_view text, int codeDigits, int priceDigits) {
  if (!IsScaleLabel(text, priceDigits)) return std::nullopt;
  ScaleLabel label;
  // Copy counts from 1: with 5 code and 6 price digits, "2001230012995" gives "00123", stored as
  // "123", then "001299", stored as 1299.
  label.code = std::to_string(ReadDigits(util::Copy(text, 2, codeDigits), text));
  label.priceCents = ReadDigits(util::Copy(text, codeDigits + 2, priceDigits), text);
  return label;
}
