/*
 * Settles a unit price by letting each later rule overwrite the earlier result, so the order of
 * the ifs is their precedence.
 */
#include "app/core/sale/price_rules.h"

namespace PriceRules {

util::Currency unitPrice(const ProductPrices& product, const ClientTerms& client) {
  const util::Currency zero;
  util::Currency price = product.venda;
  if (client.discountPercent > zero) {
    // With venda 50 and a discount of 10: 10 / 100 * 50 = 5, price 45.
    price = product.venda - client.discountPercent / util::Currency::FromInt(100) * product.venda;
  }
  if (client.kind == "REVENDA ESPECIAL" && product.balcao > zero) price = product.balcao;
  if (product.promocao && product.promocional > zero) price = product.promocional;
  return price;
}

}  // namespace PriceRules
