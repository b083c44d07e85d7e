#pragma once
// The arithmetic and limits of the sale screen's discounts, without the database:
// a discount on one item's unit price (F10) and a discount on the sale's total (Ctrl+F10).
// A discount out of its limits is no discount: the caller changes nothing and says nothing.
#include <optional>

#include "util/currency.h"

namespace app {

enum class TipoDesconto {
  Percentual,  // [1]: a percentage (10 means 10 %)
  Valor,       // [2]: an amount of money
};

// An item row's discount columns.
struct DescontoItem {
  util::Currency vlrProduto;   // ICU_VLR_PRODUTO: the unit price after the discount
  util::Currency vlrDesconto;  // ICU_VLR_DESCONTO: the discount per unit
  util::Currency perDesconto;  // ICU_PER_DESCONTO: its percentage, 0 for an amount
};

// A discount on the unit price `preco`: a percentage from 0.01 to 100 of it, or an amount
// from 0 up to it (a negative amount would raise the price). The new discount replaces the
// recorded one and applies to `preco` as it stands, so a second 10 % on 18.00 gives 16.20.
std::optional<DescontoItem> CalcularDescontoItem(util::Currency preco, TipoDesconto tipo, util::Currency quantia);

// The item row with its recorded discount per unit given back to its price.
DescontoItem ZerarDescontoItem(util::Currency preco, util::Currency vlrDesconto);

// The discount on the sale's total `total` (already net of an earlier discount on the
// total, which this one replaces): a percentage from 0.01 to 100 of it, or an amount from
// 0 up to it, rounded to the cent, since the sale row and the invoice carry cents.
std::optional<util::Currency> CalcularDescontoTotal(util::Currency total, TipoDesconto tipo, util::Currency quantia);

}  // namespace app
