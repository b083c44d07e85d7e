#pragma once
// The item rows of a sale: the grid query, the running total, the return-item test and
// the insertion of a new row.
#include "app/db/db_connection.h"
#include "app/db/db_result_set.h"
#include "util/currency.h"

// The item grid query (qItem_Grid) of sale `cupId`, ordered by item key.
db::ResultSet CarregarItensVenda(db::Connection& connection, int cupId);

// The one amount due of a sale: the sum of its lines, each quantity x unit value (as
// money) rounded to cents, minus the sale's total discount. The sale screen's total, the
// payments screen, the sale row's CUP_TOT_CUPOM and the invoice's vNF all use it, so the
// payments always cover the invoice.
util::Currency SomarTotalItens(const db::ResultSet& items, util::Currency totalDesconto);

namespace app {
// One line's total: quantity x unit value rounded to cents (arredondar_valor).
util::Currency LineTotal(util::Currency quantidade, util::Currency valorUnitario);
}  // namespace app

// Whether sale `cupId` holds an item with negative quantity.
bool TemItemDevolucao(db::Connection& connection, int cupId);

struct NewItem {
  int cupId = 0;
  int cupPedido = 0;
  int proId = 0;
  util::Currency valor;   // unit price
  double quantidade = 0;  // already signed (negative for a returned item)
  double custo = 0;       // the product's cost, as read with the product itself
};

// Creates the item row through proc_ins_item_nfce and fills it (status "Pendente", not
// printed, price, quantity with 0 stored as 1, product and its cost) in one transaction:
// a failure half way leaves no row behind, and is the database's own. The product is not
// read again: under read committed, a second read of a product being updated by others
// (or being restored after a connection died) is no proof that the product is missing.
// Returns the new ICU_ID.
int InserirItem(db::Connection& connection, const NewItem& item);
