/*
 * Converts typed text in two guarded steps: a parse failure becomes 0 and goes on to the money
 * conversion, where an overflow yields nothing.
 */
#include "app/core/sale/typed_amount.h"

#include <stdexcept>

#include "util/errors.h"
#include "util/number_format.h"
#include "util/strings.h"

namespace app {

std::optional<util::Currency> LerValorDigitado(std::string_view text) {
  double value = 0;
  try {
    value = util::ParseNumberBR(util::Trim(text));
  } catch (const util::ConvertError&) {
    value = 0;
  }
  try {
    return util::Currency::FromDouble(value);
  } catch (const std::overflow_error&) {
    return std::nullopt;
  }
}

}  // namespace app
