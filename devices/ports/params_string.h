#pragma once
// Reading the serial parameter string ("BAUD=19200 PARITY=E HARDFLOW ..."): keys are found
// by their first occurrence in the upper-cased text.
#include <optional>
#include <string>
#include <string_view>

namespace devices {

// The value after `key`: at most 200 characters, trimmed, one leading "=" dropped and
// trimmed again, up to the first blank; empty when the key is absent.
std::string ParamsValue(std::string_view upperText, std::string_view key);
// The value as a whole number; nothing when the key is absent or its value is not one.
std::optional<int> ParamsInteger(std::string_view upperText, std::string_view key);
// Whether the word occurs anywhere in the text (the flags HARDFLOW and SOFTFLOW).
bool ParamsFlag(std::string_view upperText, std::string_view key);

}  // namespace devices
