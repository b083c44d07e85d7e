#pragma once
// Card data and passwords the PayGo Web dialogue carries: they never reach a log line or a
// response file in clear.
#include <string>
#include <string_view>

#include "tef/pgweb_api.h"

namespace tef {

inline constexpr std::string_view kHiddenText = "****";

// The card number, the expiry date and the two passwords.
bool PGWebSecretItem(PWINFO info);
// A card number as its first six and last four digits, the ones between as "*"; a text too
// short to keep any of them is hidden whole.
std::string MaskedCardNumber(std::string_view number);
// What a log or a response may keep of the item's value: the masked card number, "****" for
// the other secrets and for a hidden answer, the value itself otherwise; empty stays empty.
std::string PGWebShownValue(PWINFO info, std::string_view value, bool hidden = false);

}  // namespace tef
