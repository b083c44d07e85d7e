#include "app/core/sale/item_removal.h"

#include <stdexcept>
#include <string>

#include "app/core/common/audit_log.h"
#include "util/datetime.h"
#include "util/number_format.h"

namespace app {

void RetirarItem(db::Connection& connection, int icuId, int cupPedido, const CurrentOperator& operador,
                 const CurrentOperator& autorizador) {
  db::Transaction transaction(connection);
  const db::ResultSet item = transaction.Execute(
      "SELECT item_nfce.cup_id, item_nfce.pro_id, icu_qtd_produto, icu_vlr_produto, "
      "(icu_qtd_produto * icu_vlr_produto) AS total_produto, pro_cod_interno "
      "FROM item_nfce JOIN produto ON produto.pro_id = item_nfce.pro_id WHERE item_nfce.icu_id = ?",
      {icuId});
  if (item.Empty()) throw std::runtime_error("Item " + std::to_string(icuId) + " não encontrado na venda");
  InserirLog(transaction, operador,
             "Item PDV Retirado - " + item(0, "PRO_COD_INTERNO").AsString() + " | " + std::to_string(cupPedido),
             util::FormatFixed(item(0, "TOTAL_PRODUTO").AsDouble(), 2), "PDV");
  transaction.Execute(
      "EXECUTE PROCEDURE proc_ins_item_cancelado(?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {"ITEM RETIRADO", "VORNPDV", item(0, "ICU_QTD_PRODUTO").AsDouble(), item(0, "ICU_VLR_PRODUTO").AsDouble(),
       operador.ven_id, autorizador.ven_id, item(0, "CUP_ID").AsInteger(), icuId, item(0, "PRO_ID").AsInteger()});
  // The shop database's procedure stamps the row with the server's time and answers
  // nothing; the row this transaction wrote for the item (RDB$RECORD_VERSION is the
  // transaction that wrote a row's version, so no other checkout's row is touched) takes
  // the checkout's clock, so the removal falls in the business day the checkout counts.
  transaction.Execute(
      "UPDATE item_cancelado SET ican_dta_registro = ? WHERE icu_id = ? AND rdb$record_version = CURRENT_TRANSACTION",
      {util::Now(), icuId});
  transaction.Execute("DELETE FROM item_nfce WHERE icu_id = ?", {icuId});
  transaction.Commit();
}

}  // namespace app
