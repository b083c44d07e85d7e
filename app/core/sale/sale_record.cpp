/*
 * Opens a sale row, writes its buffered values back, and updates its status and NFC-e columns.
 * AbrirVenda commits the new row before it fills the in-memory record, so those values reach the
 * database only through a later Post. The functions that take a Transaction leave the commit to
 * their caller, which lets several updates stand or fall together.
 */
#include "app/core/sale/sale_record.h"

#include <stdexcept>

#include "app/db/db_inserting_procedure.h"
#include "util/datetime.h"

namespace {

db::Value DateOrNull(util::DateTime value) { return value.IsEmpty() ? db::Value(nullptr) : db::Value(value); }

}  // namespace

// Status and change are overwritten from memory along with the rest, so a record posted after
// GravarSituacaoNFCe must already carry the values that call wrote.
void SaleRecord::Post(db::Transaction& transaction) const {
  transaction.Execute(
      "UPDATE nfce SET cup_pedido = ?, ven_id = ?, usu_id = ?, cli_id = ?, pag_id = ?, cup_dta_registro = ?, "
      "cup_dta_cadastro = ?, cup_dta_emissao = ?, cup_status = ?, cup_tot_mercadoria = ?, cup_tot_desconto = ?, "
      "cup_tot_cupom = ?, cup_tot_recebido = ?, cup_tot_troco = ? WHERE cup_id = ?",
      {cupPedido, venId, usuId, cliId ? db::Value(*cliId) : db::Value(nullptr), pagId, dtaRegistro,
       DateOrNull(dtaCadastro), DateOrNull(dtaEmissao), status.empty() ? db::Value(nullptr) : db::Value(status),
       totMercadoria, totDesconto, totCupom, totRecebido, totTroco, cupId});
}

void SaleRecord::Post(db::Connection& connection) const {
  db::Transaction transaction(connection);
  Post(transaction);
  // An exception in the update skips this commit and reaches the caller.
  transaction.Commit();
}

void GravarNumeroNFCe(db::Transaction& transaction, int cupId, int nota, const std::string& chave,
                      const std::string& resumo) {
  transaction.Execute("UPDATE nfce SET cup_nota = ?, cup_nfce_chave = ?, cup_nfce_resumo = ? WHERE cup_id = ?",
                      {nota, chave, resumo, cupId});
}

void GravarSituacaoNFCe(db::Transaction& transaction, int cupId, const std::string& status, util::Currency troco) {
  transaction.Execute("UPDATE nfce SET cup_status = ?, cup_tot_troco = ? WHERE cup_id = ?", {status, troco, cupId});
}

// The key in the WHERE clause limits the reset to the number being given back: a row that
// meanwhile holds another key stays as it is.
void LimparNumeroNFCe(db::Transaction& transaction, int cupId, const std::string& chave) {
  transaction.Execute(
      "UPDATE nfce SET cup_nota = 0, cup_nfce_chave = NULL, cup_nfce_resumo = NULL WHERE cup_id = ? AND "
      "cup_nfce_chave = ?",
      {cupId, chave});
}

void GravarStatusVenda(db::Transaction& transaction, int cupId, const std::string& status) {
  // An UPDATE that matches no row is no SQL error, so the returned id is what tells a missing sale
  // from a changed one.
  const db::ResultSet row =
      transaction.Execute("UPDATE nfce SET cup_status = ? WHERE cup_id = ? RETURNING cup_id", {status, cupId});
  if (row.Empty() || row(0, "CUP_ID").IsNull())
    throw std::runtime_error("Venda " + std::to_string(cupId) + " não encontrada");
}

std::optional<ConsumerClient> ClienteConsumidor(db::Connection& connection) {
  const db::ResultSet rows = connection.Execute(
      "SELECT colaborador.col_id, cli_id, col_nome FROM cliente, colaborador "
      "WHERE cliente.col_id = colaborador.col_id AND colaborador.col_nome = ?",
      {"CONSUMIDOR"});
  if (rows.Empty()) return std::nullopt;
  return ConsumerClient{static_cast<int>(rows(0, "COL_ID").AsInteger()),
                        static_cast<int>(rows(0, "CLI_ID").AsInteger()), rows(0, "COL_NOME").AsString()};
}

SaleRecord AbrirVenda(db::Connection& connection, int operatorVenId, const std::optional<ConsumerClient>& consumidor) {
  db::Transaction transaction(connection);
  SaleRecord sale;
  sale.cupId = static_cast<int>(db::InsertThroughProcedure(transaction, {"proc_ins_nfce", "gen_nfce", "nfce", "cup_id"},
                                                           {operatorVenId, operatorVenId}));
  // From here the row exists even if the sale is never posted.
  transaction.Commit();
  sale.cupPedido = sale.cupId;
  sale.venId = operatorVenId;
  sale.usuId = operatorVenId;
  sale.dtaRegistro = util::Now();
  // Without a consumer client cliId stays empty, and Post writes CLI_ID as NULL.
  if (consumidor) sale.cliId = consumidor->cliId;
  return sale;
}
