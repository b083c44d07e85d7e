/*
 * Moves product stock for the items of a sale and keeps a history of it. Posting picks the items
 * not yet marked, marks each one and then moves it, so the mark in ICU_STATUS is what prevents a
 * second movement. Reversal picks the marked items, moves them the other way and clears the marks.
 * Both share one movement routine, which needs an open transaction because mark, stock and history
 * must change together.
 */
#include "app/core/finish/stock_posting.h"

#include <stdexcept>

#include "app/core/common/conflict_retry.h"
#include "app/core/sale/sale_settings.h"
#include "app/db/db_inserting_procedure.h"
#include "util/datetime.h"

namespace app {

namespace {

// One item to move, with its product's columns that the history row copies.
struct StockItem {
  int icuId = 0;
  int proId = 0;
  double quantidade = 0;
  double valor = 0;  // unit price
  bool naoControlaEstoque = false;
  // Kept as raw database values so that a NULL in the product is copied to the history as NULL.
  db::Value gruId, ncmId, embId, marId, forId;
};

// The items of a sale with the product columns a movement needs; the caller adds which
// items and their order.
constexpr const char* kItensDaVenda =
    "SELECT item_nfce.icu_id, item_nfce.pro_id, icu_qtd_produto, icu_vlr_produto, pro_nao_controla_estoque, "
    "gru_id, ncm_id, emb_id, mar_id, for_id FROM item_nfce, produto "
    "WHERE produto.pro_id = item_nfce.pro_id AND item_nfce.cup_id = ? ";

StockItem ItemDaLinha(const db::ResultSet& rows, std::size_t row) {
  StockItem item;
  item.icuId = static_cast<int>(rows(row, "ICU_ID").AsInteger());
  item.proId = static_cast<int>(rows(row, "PRO_ID").AsInteger());
  item.quantidade = rows(row, "ICU_QTD_PRODUTO").AsDouble();
  item.valor = rows(row, "ICU_VLR_PRODUTO").AsDouble();
  item.naoControlaEstoque = rows(row, "PRO_NAO_CONTROLA_ESTOQUE").AsFlag();
  item.gruId = rows(row, "GRU_ID");
  item.ncmId = rows(row, "NCM_ID");
  item.embId = rows(row, "EMB_ID");
  item.marId = rows(row, "MAR_ID");
  item.forId = rows(row, "FOR_ID");
  return item;
}

// Marks the item posted, unless another run got there first; false then.
bool MarcarBaixado(db::Transaction& transaction, int icuId) {
  // The condition and the change are one statement, so the test cannot go stale between reading
  // and writing. A row comes back only if this run made the change; a NULL status counts as not
  // posted.
  const db::ResultSet marked = transaction.Execute(
      "UPDATE item_nfce SET icu_status = ? WHERE icu_id = ? AND (icu_status IS NULL OR icu_status <> ?) "
      "RETURNING icu_id",
      {"Baixado", icuId, "Baixado"});
  // Accepts both forms of "nothing updated": no row at all, or one row of NULLs.
  return !marked.Empty() && !marked(0, "ICU_ID").IsNull();
}

// The items of sale `cupId` still waiting for their stock, in the order of their products.
std::vector<StockItem> ItensPendentes(db::Transaction& transaction, int cupId) {
  const db::ResultSet rows =
      transaction.Execute(std::string(kItensDaVenda) +
                              "AND (icu_status IS NULL OR icu_status <> ?) ORDER BY item_nfce.pro_id, item_nfce.icu_id",
                          {cupId, "Baixado"});
  std::vector<StockItem> items;
  for (std::size_t row = 0; row < rows.RowCount(); ++row) items.push_back(ItemDaLinha(rows, row));
  return items;
}

// One item's movement inside the caller's transaction: the stock change and the history
// row for sale `cupId` (not the item's status).
void MoveStock(db::Transaction& transaction, const StockItem& item, int cupId, const std::string& aOperacao,
               bool gravarHistorico) {
  // Products without stock control get neither a movement nor a history row, though the posting
  // still marks and counts their items.
  if (item.naoControlaEstoque) return;
  // Anything other than "S" adds to the stock. Selling 2 from a stock of 10 gives -2 and leaves 8;
  // a quantity of -2 with "S" gives +2 and leaves 12.
  const double movimento = aOperacao == "S" ? -item.quantidade : item.quantidade;
  // A NULL stock counts as zero, or the sum would stay NULL. Both balances come from the updating
  // statement itself, so the history shows exactly this movement even when other checkouts change
  // the product.
  const db::ResultSet saldo = transaction.Execute(
      "UPDATE produto SET pro_qtd_estoque = ROUND(COALESCE(pro_qtd_estoque, 0) + ?, 4) WHERE pro_id = ? "
      "RETURNING OLD.pro_qtd_estoque AS saldo_anterior, NEW.pro_qtd_estoque AS saldo_atual",
      {movimento, item.proId});
  // Throwing here, instead of skipping the item, keeps the sale from being posted in part.
  if (saldo.Empty() || saldo(0, "SALDO_ATUAL").IsNull()) {
    throw std::runtime_error("Produto " + std::to_string(item.proId) + " não encontrado");
  }
  if (!gravarHistorico) return;
  const int hisId = static_cast<int>(db::InsertThroughProcedure(
      transaction, {"proc_ins_hist_produto", "gen_historico_produto", "historico_produto", "his_id"}));
  const std::string venda = std::to_string(cupId);
  // The quantity is stored as it stands on the item, without the sign applied above; the direction
  // is in HIS_TIPO_MOVIMENTO. The previous balance stays NULL when the product had none.
  transaction.Execute(
      "UPDATE historico_produto SET pro_id = ?, gru_id = ?, ncm_id = ?, emb_id = ?, mar_id = ?, for_id = ?, "
      "cli_id = NULL, his_descricao = ?, his_registro = ?, his_dta_movimento = ?, his_tipo_estoque = ?, "
      "his_situacao = ?, his_saldo_anterior = ?, his_saldo_atual = ?, his_vlr_movimento = ?, his_qtd_movimento = ?, "
      "his_tipo_movimento = ? WHERE his_id = ?",
      {item.proId, item.gruId, item.ncmId, item.embId, item.marId, item.forId, "VORNPDV - " + venda, "ID " + venda,
       util::Now(), "Físico", "Baixado", saldo(0, "SALDO_ANTERIOR"), saldo(0, "SALDO_ATUAL"), item.valor,
       item.quantidade, aOperacao == "S" ? "Saída" : "Entrada", hisId});
}

}  // namespace

int processar_estoque(db::Connection& connection, int cupId, const std::string& aOperacao) {
  // Read once, ahead of the transaction, so a repeated run follows the same setting.
  const bool gravarHistorico = !LerConfiguracaoVenda(connection).bloqHistEstoque;
  return EmTransacaoRepetida(connection, [&](db::Transaction& transaction) {
    // The counter and the item list belong to the function that may be run again, so a repeat
    // starts from zero and reads afresh what is pending.
    int baixados = 0;
    for (const StockItem& item : ItensPendentes(transaction, cupId)) {
      // Marking comes before moving: an item another run has already taken is skipped with its
      // stock untouched and left out of the count.
      if (!MarcarBaixado(transaction, item.icuId)) continue;
      MoveStock(transaction, item, cupId, aOperacao, gravarHistorico);
      ++baixados;
    }
    return baixados;
  });
}

std::vector<int> PaidSalesWithPendingStock(db::Connection& connection, int venId) {
  // EXISTS lists a sale once however many items are pending, and tests the same condition as
  // ItensPendentes, so a sale found here has something to post.
  const db::ResultSet rows = connection.Execute(
      "SELECT nfce.cup_id FROM nfce WHERE nfce.ven_id = ? AND nfce.cup_status IN (?, ?, ?) AND EXISTS (SELECT 1 "
      "FROM item_nfce WHERE item_nfce.cup_id = nfce.cup_id AND (icu_status IS NULL OR icu_status <> ?)) "
      "ORDER BY nfce.cup_id",
      {venId, "Emitido", "Autorizado", "Denegado", "Baixado"});
  std::vector<int> sales;
  for (std::size_t row = 0; row < rows.RowCount(); ++row) {
    sales.push_back(static_cast<int>(rows(row, "CUP_ID").AsInteger()));
  }
  return sales;
}

// Takes the history choice from the caller instead of reading the configuration, and does not
// repeat on conflict, since the transaction is not its own.
void estornar_estoque(db::Transaction& transaction, int cupId, const std::string& aOperacao, bool gravarHistorico) {
  const db::ResultSet rows =
      transaction.Execute(std::string(kItensDaVenda) + "AND icu_status = ? ORDER BY item_nfce.pro_id, item_nfce.icu_id",
                          {cupId, "Baixado"});
  for (std::size_t row = 0; row < rows.RowCount(); ++row) {
    MoveStock(transaction, ItemDaLinha(rows, row), cupId, aOperacao, gravarHistorico);
  }
  // Runs after the loop because the items were selected by the "Baixado" mark it replaces. Items
  // that were never posted are set too, with no stock moved for them. A second reversal then finds
  // no posted items, and a later posting would take them up again.
  transaction.Execute("UPDATE item_nfce SET icu_status = ? WHERE cup_id = ?", {"Pendente", cupId});
}

}  // namespace app
