#pragma once
// Reading a whole decimal number from a text of the response layer.
#include <charconv>
#include <string_view>

namespace tef {

// The whole text as a decimal integer with an optional sign ("+" or "-"); false for an empty
// text, anything else in it, or a number beyond Int.
template <class Int>
bool ParseWholeNumber(std::string_view text, Int& out) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace tef
