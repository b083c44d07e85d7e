/*
 * Reads, totals and inserts the item rows of a sale. The total and the single line share
 * LineTotal, so both round alike.
 */
#include "app/core/sale/sale_items.h"

#include "app/db/db_inserting_procedure.h"

db::ResultSet CarregarItensVenda(db::Connection& connection, int cupId) {
  return connection.Execute(
      "SELECT produto.pro_id, pro_descricao, item_nfce.cup_id, icu_qtd_produto, icu_vlr_produto, pro_cod_interno, "
      "(icu_qtd_produto * icu_vlr_produto) AS total_produto, item_nfce.icu_id, icu_descricao, icu_vlr_desconto, "
      "icu_per_desconto, icu_base_icms, icu_per_icms, icu_vlr_icms FROM produto, item_nfce "
      "WHERE produto.pro_id = item_nfce.pro_id AND item_nfce.cup_id = ? ORDER BY item_nfce.icu_id",
      {cupId});
}

// Each line is rounded before it is added: two lines of 0.333 x 10.01 give 3.33 + 3.33 = 6.66,
// where rounding the sum would give 6.67. Without items the result is the discount negated.
util::Currency SomarTotalItens(const db::ResultSet& items, util::Currency totalDesconto) {
  util::Currency total;
  const std::size_t qtd = items.ColumnIndex("ICU_QTD_PRODUTO");
  const std::size_t vlr = items.ColumnIndex("ICU_VLR_PRODUTO");
  for (std::size_t row = 0; row < items.RowCount(); ++row) {
    total += app::LineTotal(items.At(row, qtd).AsCurrency(), items.At(row, vlr).AsCurrency());
  }
  return total - totalDesconto;
}

namespace app {

util::Currency LineTotal(util::Currency quantidade, util::Currency valorUnitario) {
  return (quantidade * valorUnitario).Round(2);
}

}  // namespace app

bool TemItemDevolucao(db::Connection& connection, int cupId) {
  return !connection.Execute("SELECT cup_id FROM item_nfce WHERE cup_id = ? AND icu_qtd_produto < 0", {cupId}).Empty();
}

int InserirItem(db::Connection& connection, const NewItem& item) {
  db::Transaction transaction(connection);
  // The procedure creates the row with placeholder values and yields its key, which the UPDATE
  // needs to reach that row. Both run on the same transaction, so they must stay before the
  // Commit.
  const int icuId = static_cast<int>(
      db::InsertThroughProcedure(transaction, {"proc_ins_item_nfce", "gen_item_nfce", "item_nfce", "icu_id"},
                                 {item.cupPedido, 0, 0.0, 0.0, nullptr, 0, 0.0}));
  // The row is tied to its sale here, through cupId; the procedure was given cupPedido. A quantity
  // of -2 is stored as it is, and just an exact 0 becomes 1.
  transaction.Execute(
      "UPDATE item_nfce SET cup_id = ?, icu_status = ?, icu_impresso = ?, icu_vlr_produto = ?, icu_qtd_produto = ?, "
      "pro_id = ?, icu_vlr_custo = ? WHERE icu_id = ?",
      {item.cupId, "Pendente", "F", item.valor, item.quantidade == 0 ? 1.0 : item.quantidade, item.proId, item.custo,
       icuId});
  transaction.Commit();
  return icuId;
}
