#pragma once
// Price-embedded labels printed by the shop's scale. With c digits of product code and
// v digits of price, a label is a text of at least 12 characters whose first character
// is "1" or "2": positions 2..c+1 hold the product's internal code and positions
// c+2..c+v+1 the item's price in cents; whatever follows (the check digit) is not read.
#include <optional>
#include <string>
#include <string_view>

struct ScaleLabel {
  std::string code;  // internal code written as an integer: leading zeros vanish
  long long priceCents = 0;
};

// Whether `text` has the shape of a label under the settings (v = 0 turns labels off).
bool IsScaleLabel(std::string_view text, int priceDigits);
// Whether `text` can be a label under some settings: 12 characters or more, "1" or "2" first.
bool HasScaleLabelShape(std::string_view text);

// The decoded label, or nothing when `text` is no label. Throws std::runtime_error when
// the code or price positions of a label are not digits.
std::optional<ScaleLabel> DecodeScaleLabel(std::string_view text, int codeDigits, int priceDigits);
