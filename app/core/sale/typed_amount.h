#pragma once
// Amounts the operator types (a price for "DIVERSOS", a discount): a pt-BR number, where
// a text that is no number reads as 0, kept to four decimals.
#include <optional>
#include <string_view>

#include "util/currency.h"

namespace app {

// The typed amount; nothing for a number beyond what money holds.
std::optional<util::Currency> LerValorDigitado(std::string_view text);

}  // namespace app
