/*
 * Turns what the operator types into amounts and note counts, and amounts back into the text a box
 * proposes. Each reading ends in CheckedCashAmount, which holds the range limit, and refusals
 * leave as CashAmountRefused, so a caller has one exception to show.
 */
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
    // The parser's own message is passed on, since it tells the operator how to write the number.
    throw CashAmountRefused(e.what());
  } catch (const std::overflow_error&) {
    throw CashAmountRefused(kValorInvalido);
  }
}

util::Currency LerQuantidadeCedulas(std::string_view text) {
  const std::string digitado = util::Trim(text);
  const std::string comoDigitar = "digite um número inteiro, 0 ou mais";
  if (digitado.empty()) throw CashAmountRefused("Informe a quantidade de cédulas: " + comoDigitar);
  const std::optional<util::Currency> quantidade = LerValorCaixa(digitado);
  // Read from the text, not from the amount: four decimals would round "0,99999" to a whole 1.
  const std::size_t virgula = digitado.find(',');
  // Any digit other than 0 after the comma makes a fraction: "2,00" passes as 2, "1,5" does not.
  // The trim above matters here, as a trailing space would also count as "not 0".
  const bool fracao = virgula != std::string::npos && digitado.find_first_not_of('0', virgula + 1) != std::string::npos;
  if (!quantidade || fracao || *quantidade < util::Currency()) {
    throw CashAmountRefused("'" + digitado + "' não é uma quantidade de cédulas: " + comoDigitar);
  }
  return *quantidade;
}

util::Currency CheckedCashAmount(util::Currency valor, int vezes) {
  try {
    const util::Currency total = valor * vezes;
    // The limit applies to the product, not only to the typed count, and on both signs.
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
  // The four decimals guarantee a comma, which stops the erasing: 100 goes "100,0000", "100,",
  // "100" and keeps its own zeros.
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == ',') text.pop_back();
  return text;
}

}  // namespace app
