#include "app/core/cash/cash_amount.h"

#include <cstdint>

#include "util/errors.h"
#include "util/number_format.h"
#include "util/strings.h"

namespace app {

namespace {

// The cash amounts' columns are DOUBLE PRECISION: fifteen significant digits come back as
// written, so an amount keeps its cents up to 9.999.999.999.999,99.
constexpr std::int64_t kMaiorValorCaixa = 9'999'999'999'999'99 * (util::Currency::kScale / 100);

}  // namespace

std::optional<util::Currency> LerValorCaixa(std::string_view text) {
  if (text.find_first_of("0123456789") == std::string_view::npos) return std::nullopt;
  try {
    return CheckedCashAmount(util::ParseMoneyBR(text));
  } catch (const util::ConvertError& e) {
    throw CashAmountRefused(e.what());
  } catch (const std::overflow_error&) {
    throw CashAmountRefused(kValorInvalido);
  }
}

std::optional<util::Currency> LerQuantidadeCedulas(std::string_view text) {
  const std::optional<util::Currency> quantidade = LerValorCaixa(text);
  if (quantidade && (*quantidade < util::Currency() || quantidade->Raw() % util::Currency::kScale != 0)) {
    throw CashAmountRefused("'" + util::Trim(text) +
                            "' não é uma quantidade de cédulas: digite um número inteiro, 0 ou mais");
  }
  return quantidade;
}

util::Currency CheckedCashAmount(util::Currency valor, int vezes) {
  try {
    const util::Currency total = valor * vezes;
    if (total > util::Currency::FromRaw(kMaiorValorCaixa) || total < util::Currency::FromRaw(-kMaiorValorCaixa)) {
      throw CashAmountRefused(kValorInvalido);
    }
    return total;
  } catch (const std::overflow_error&) {
    throw CashAmountRefused(kValorInvalido);
  }
}

std::string TextoValorCaixa(util::Currency valor) {
  std::string text = valor.ToString(4, ',');
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == ',') text.pop_back();
  return text;
}

}  // namespace app
