/*
 * Reads the items of one sale with their product's promotional quantity and price, and adds up
 * what the qualifying items save at that price. One pass over the rows builds both the sum and the
 * memo text, so the amounts shown are the ones that were added. The tables are only read; applying
 * the discount is left to the caller.
 */
#include "app/core/finish/promo_discount.h"

#include "app/core/sale/sale_items.h"
#include "util/number_format.h"
#include "util/strings.h"

namespace app {

namespace {

std::string Reais(util::Currency value) { return "R$" + util::FormatMoneyBR(value, 2); }

}  // namespace

PromoDiscount ReadPromoDiscount(db::Connection& connection, int cupPedido) {
  const db::ResultSet items = connection.Execute(
      "SELECT icu_id, icu_qtd_produto, pro_cod_interno, item_nfce.pro_id, icu_vlr_produto, pro_descricao, "
      "(SELECT FIRST 1 tpro_qtd_promocao FROM tabela_promocao t WHERE t.pro_id = item_nfce.pro_id ORDER BY tpro_id) "
      "AS tpro_qtd_promocao, "
      "(SELECT FIRST 1 tpro_vlr_promocao FROM tabela_promocao t WHERE t.pro_id = item_nfce.pro_id ORDER BY tpro_id) "
      "AS tpro_vlr_promocao "
      "FROM item_nfce, produto WHERE produto.pro_id = item_nfce.pro_id AND cup_id = ? ORDER BY icu_id",
      {cupPedido});
  PromoDiscount discount;
  for (std::size_t row = 0; row < items.RowCount(); ++row) {
    // The subquery gives NULL when the product has no promotion row, so such an item adds neither
    // value nor memo lines.
    if (items(row, "TPRO_VLR_PROMOCAO").IsNull()) continue;
    const util::Currency quantidade = items(row, "ICU_QTD_PRODUTO").AsCurrency();
    // Reaching the quantity is enough, and the promotional price then covers the whole line: with
    // a promotion from 3 units, 2 units get nothing and 5 units get it on all 5.
    if (items(row, "TPRO_QTD_PROMOCAO").AsCurrency() > quantidade) continue;
    const util::Currency unitario = items(row, "ICU_VLR_PRODUTO").AsCurrency();
    const util::Currency promocional = items(row, "TPRO_VLR_PROMOCAO").AsCurrency();
    const util::Currency total = LineTotal(quantidade, unitario);
    const util::Currency totalPromocional = LineTotal(quantidade, promocional);
    // Subtracting the two line totals, not the unit prices, keeps the memo consistent: 3 units at
    // 10.00 and 8.50 give 30.00 - 25.50 = 4.50.
    const util::Currency desconto = total - totalPromocional;
    discount.value += desconto;
    discount.memo.insert(
        discount.memo.end(),
        {"PRODUTO " + items(row, "PRO_COD_INTERNO").AsString() + "|" +
             util::Utf8Left(items(row, "PRO_DESCRICAO").AsString(), 30),
         Reais(unitario) + " > VALOR UNIT SEM DESC", Reais(total) + " > TOTAL ITEM SEM DESC",
         Reais(promocional) + " > VALOR UNIT COM DESC", Reais(totalPromocional) + "> TOTAL ITEM COM DESC",
         Reais(desconto) + " > DESCONTO ITEM", "---------------"});
  }
  return discount;
}

}  // namespace app
