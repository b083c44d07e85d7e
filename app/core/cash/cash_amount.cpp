#include "app/core/cash/cash_amount.h"

#include <stdexcept>

#include "util/errors.h"
#include "util/number_format.h"
#include "util/strings.h"

namespace app {

std::optional<util::Currency> LerValorCaixa(std::string_view text) {
  try {
    return util::Currency::FromDouble(util::ParseNumberBR(util::Trim(text)));
  } catch (const util::ConvertError&) {
    return std::nullopt;
  } catch (const std::overflow_error&) {
    return std::nullopt;
  }
}

std::string TextoValorCaixa(util::Currency valor) {
  std::string text = valor.ToString(4, ',');
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == ',') text.pop_back();
  return text;
}

}  // namespace app
