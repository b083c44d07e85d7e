/*
 * Turns a typed percentage or amount into an item row's new price and discount, or into a discount
 * on the sale's total. Both calculations go through the one limit check in Desconto, and its empty
 * result passes straight on to the caller. Nothing here keeps state between calls.
 */
#include "app/core/sale/discount_math.h"

namespace app {

namespace {

const util::Currency kPercentualMinimo = util::Currency::Parse("0.01");
const util::Currency kPercentualMaximo = util::Currency::FromInt(100);

bool PercentualValido(util::Currency p) { return p >= kPercentualMinimo && p <= kPercentualMaximo; }

// `p` % of `base`, to four decimals.
util::Currency Percentual(util::Currency base, util::Currency p) { return p * base / 100; }

// The discount given on `base`; nothing out of the limits.
std::optional<util::Currency> Desconto(util::Currency base, TipoDesconto tipo, util::Currency quantia) {
  if (tipo == TipoDesconto::Percentual) {
    if (!PercentualValido(quantia)) return std::nullopt;
    return Percentual(base, quantia);
  }
  // Zero passes as an amount but not as a percentage, whose floor is 0.01. An amount equal to
  // `base` also passes and brings the price to 0.
  if (quantia < util::Currency() || quantia > base) return std::nullopt;
  return quantia;
}

}  // namespace

std::optional<DescontoItem> CalcularDescontoItem(util::Currency preco, TipoDesconto tipo, util::Currency quantia) {
  const std::optional<util::Currency> desconto = Desconto(preco, tipo, quantia);
  if (!desconto) return std::nullopt;
  const util::Currency percentual = tipo == TipoDesconto::Percentual ? quantia : util::Currency();
  return DescontoItem{preco - *desconto, *desconto, percentual};
}

DescontoItem ZerarDescontoItem(util::Currency preco, util::Currency vlrDesconto) {
  return {preco + vlrDesconto, util::Currency(), util::Currency()};
}

std::optional<util::Currency> CalcularDescontoTotal(util::Currency total, TipoDesconto tipo, util::Currency quantia) {
  const std::optional<util::Currency> desconto = Desconto(total, tipo, quantia);
  if (!desconto) return std::nullopt;
  // A percentage can leave more than two decimals: 10 % of 33.33 is 3.333, returned as 3.33.
  return desconto->Round(2);
}

}  // namespace app
