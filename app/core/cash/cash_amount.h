#pragma once
// Amounts and counts the operator types in the cash boxes, in pt-BR form.
#include <optional>
#include <string>
#include <string_view>

#include "util/currency.h"

namespace app {

// "1.234,56", "30", "30,5" or "-3", kept to four decimals; nothing when the text is no
// number or beyond what money holds.
std::optional<util::Currency> LerValorCaixa(std::string_view text);

// A value as a box proposes it: "," for decimals, no trailing zeros ("3", "1,35").
std::string TextoValorCaixa(util::Currency valor);

}  // namespace app
