#pragma once
// The name of an enumeration value, for the log lines of the TEF component.
#include <array>
#include <cstddef>
#include <string_view>

namespace tef {

// The entry of `names` at the value's position; "?" for a value outside the table.
template <class Enum, std::size_t N>
std::string_view NameIn(const std::array<std::string_view, N>& names, Enum value) {
  const auto index = static_cast<std::size_t>(value);
  return index < N ? names[index] : std::string_view("?");
}

}  // namespace tef
