#pragma once
// Numbers as the printed fiscal documents show them, whatever the machine locale: a comma
// before the decimals and a full stop between groups of thousands.
#include <string>
#include <string_view>

#include "util/currency.h"

namespace nfe {

// The mask used when none is given: thousands grouped, two decimals.
inline constexpr std::string_view kMascaraValor = ",0.00";

// The value written with a display mask. In the mask's number part (the run of "0", "#",
// "," and "."), a "," before the "." groups thousands, each "0" before the "." is a digit
// always written, and after the "." each "0" is a decimal always written and each "#" one
// written only when it is not a trailing zero. Text before the number part is written in
// front of the number ("-,0.00" gives "-1,00"), text after it behind. Rounds half away from
// zero; a negative value that does not round to zero gets a "-" in front of everything.
// An empty mask is kMascaraValor: 1234.5 gives "1.234,50".
std::string FormatMoney(double value, std::string_view mask = {});
std::string FormatMoney(util::Currency value, std::string_view mask = {});

}  // namespace nfe
