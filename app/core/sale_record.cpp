/*
 * Creates a sale's nfce row through a stored procedure and writes the record's header fields back
 * to that row by its key. AbrirVenda fills the rest of the record in memory, and Post is what
 * stores those values.
 */
#include "app/core/sale_record.h"

#include "util/datetime.h"

// A missing client and an empty status go in as NULL; PesquisarVendas leaves rows with a NULL
// status out of a search without a number.
void SaleRecord::Post(db::Connection& connection) const {
  connection.Execute(
      "UPDATE nfce SET cup_pedido = ?, ven_id = ?, usu_id = ?, cli_id = ?, cup_dta_registro = ?, cup_status = ? "
      "WHERE cup_id = ?",
      {cupPedido, venId, usuId, cliId ? db::Value(*cliId) : db::Value(nullptr), dtaRegistro,
       status.empty() ? db::Value(nullptr) : db::Value(status), cupId});
}

std::optional<ConsumerClient> ClienteConsumidor(db::Connection& connection) {
  const db::ResultSet rows = connection.Execute(
      "SELECT colaborador.col_id, cli_id, col_nome FROM cliente, colaborador "
      "WHERE cliente.col_id = colaborador.col_id AND colaborador.col_nome = ?",
      {"CONSUMIDOR"});
  if (rows.Empty()) return std::nullopt;
  return ConsumerClient{static_cast<int>(rows(0, "COL_ID").AsInteger()), static_cast<int>(rows(0, "CLI_ID").AsInteger()),
                        rows(0, "COL_NOME").AsString()};
}

SaleRecord AbrirVenda(db::Connection& connection, int operatorVenId, const std::optional<ConsumerClient>& consumidor) {
  const db::ResultSet created =
      connection.Execute("EXECUTE PROCEDURE proc_ins_nfce(?, ?)", {operatorVenId, operatorVenId});
  SaleRecord sale;
  sale.cupId = static_cast<int>(created(0, "NEW_ID").AsInteger());
  // The new key doubles as the sale's number: NEW_ID 12 gives cupPedido 12.
  sale.cupPedido = sale.cupId;
  sale.venId = operatorVenId;
  sale.usuId = operatorVenId;
  sale.dtaRegistro = util::Now();
  if (consumidor) sale.cliId = consumidor->cliId;
  return sale;
}
