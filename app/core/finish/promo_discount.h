#pragma once
// The promotional discount a payment method may grant (verificar_ProdutosDesconto): every
// item of the sale whose product has a row in TABELA_PROMOCAO, and whose quantity reaches
// that row's quantity, is charged at the promotional price. The memo lines show each
// item's prices and discount, amounts as "R$" + "#,##0.00".
#include <string>
#include <vector>

#include "app/db/db_connection.h"
#include "util/currency.h"

namespace app {

struct PromoDiscount {
  util::Currency value;           // the whole discount; zero when no item qualifies
  std::vector<std::string> memo;  // memItens_Desconto
};

// The discount of sale `cupPedido`, item lines rounded to cents like the sale's total.
PromoDiscount ReadPromoDiscount(db::Connection& connection, int cupPedido);

}  // namespace app
