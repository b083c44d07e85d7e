/*
 * Reads whole decimal texts ("000001" gives 1) and pads numbers with zeros; empty, overflowing or
 * partly numeric text such as "12a" gives 0, just as "0" does.
 */
#include "standins/sefaz/number_fields.h"

#include <charconv>

namespace sefaz_standin {

int IntegerOf(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc{} && end == text.data() + text.size() ? value : 0;
}

std::string ZeroPadded(std::int64_t value, std::size_t width) {
  std::string text = std::to_string(value);
  return text.size() >= width ? text : std::string(width - text.size(), '0') + text;
}

}  // namespace sefaz_standin
