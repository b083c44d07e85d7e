/*
 * Picks values and flags out of a serial parameter text. ParamsInteger builds on ParamsValue, and
 * every lookup is a plain substring search, so a key is also found inside a longer word.
 */
#include "devices/ports/params_string.h"

#include <charconv>

#include "util/strings.h"

namespace devices {

std::string ParamsValue(std::string_view upperText, std::string_view key) {
  const std::size_t at = util::Pos(key, upperText);
  if (at == 0) return {};
  // Positions count from 1, so at + key.size() is the character just after the key: "BAUD" at 1
  // gives 5, where "=19200" begins.
  std::string value = util::Trim(util::Copy(upperText, static_cast<long long>(at + key.size()), 200));
  if (!value.empty() && value[0] == '=') value = util::Trim(value.substr(1));
  const std::size_t blank = value.find(' ');
  return blank == std::string::npos ? value : value.substr(0, blank);
}

std::optional<int> ParamsInteger(std::string_view upperText, std::string_view key) {
  const std::string value = ParamsValue(upperText, key);
  int number = 0;
  const char* end = value.data() + value.size();
  const auto [last, error] = std::from_chars(value.data(), end, number);
  // Stopping before the end rejects a value such as "8N" instead of reading it as 8.
  if (value.empty() || error != std::errc() || last != end) return std::nullopt;
  return number;
}

bool ParamsFlag(std::string_view upperText, std::string_view key) { return util::Pos(key, upperText) != 0; }

}  // namespace devices
