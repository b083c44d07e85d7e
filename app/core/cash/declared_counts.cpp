#include "app/core/cash/declared_counts.h"

#include <stdexcept>

#include "util/datetime.h"

namespace app {

namespace {

constexpr const char* kColunas = "SELECT pgcx_id, pag_id, pgcx_descricao, pgcx_valor FROM pagamentos_caixa";

Declaration Declaracao(const db::ResultSet& rows, std::size_t row) {
  return {static_cast<int>(rows(row, "PGCX_ID").AsInteger()), static_cast<int>(rows(row, "PAG_ID").AsInteger()),
          rows(row, "PGCX_DESCRICAO").AsString(), rows(row, "PGCX_VALOR").AsCurrency()};
}

}  // namespace

std::vector<CountMethod> MetodosContagem(db::Connection& connection) {
  const db::ResultSet rows = connection.Execute(
      "SELECT pag_id, pag_descricao FROM pagamentos WHERE pag_cta_receber = ? AND pag_ativo = ? ORDER BY pag_id",
      {"T", "T"});
  std::vector<CountMethod> methods;
  for (std::size_t row = 0; row < rows.RowCount(); ++row) {
    methods.push_back({static_cast<int>(rows(row, "PAG_ID").AsInteger()), rows(row, "PAG_DESCRICAO").AsString()});
  }
  return methods;
}

std::vector<Declaration> LerDeclaracoes(db::Connection& connection, int venId, const BusinessDay& dia) {
  const db::ResultSet rows = connection.Execute(
      std::string(kColunas) + " WHERE ven_id = ? AND pgcx_dta_registro >= ? AND pgcx_dta_registro < ? ORDER BY pgcx_id",
      {venId, dia.inicio, dia.fim});
  std::vector<Declaration> declaracoes;
  for (std::size_t row = 0; row < rows.RowCount(); ++row) declaracoes.push_back(Declaracao(rows, row));
  return declaracoes;
}

std::optional<Declaration> LerDeclaracao(db::Connection& connection, int pgcxId) {
  const db::ResultSet rows = connection.Execute(std::string(kColunas) + " WHERE pgcx_id = ?", {pgcxId});
  if (rows.Empty()) return std::nullopt;
  return Declaracao(rows, 0);
}

int gravar_pagamento_caixa(db::Transaction& transaction, int venId, int pagId, util::Currency valor,
                           const std::string& descricao) {
  // The row comes from the shop database's own procedure, which takes the method and the
  // operator and answers nothing. Its key is the highest among the rows this transaction
  // wrote (RDB$RECORD_VERSION is the transaction that wrote a row's version): a row another
  // checkout inserts meanwhile, committed or not, is never taken for this one, as it would
  // be by reading the generator afterwards.
  transaction.Execute("EXECUTE PROCEDURE proc_ins_pagamentos_caixa(?, ?)", {pagId, venId});
  const db::ResultSet criada = transaction.Execute(
      "SELECT MAX(pgcx_id) AS pgcx_id FROM pagamentos_caixa "
      "WHERE pag_id = ? AND ven_id = ? AND rdb$record_version = CURRENT_TRANSACTION",
      {pagId, venId});
  if (criada(0, "PGCX_ID").IsNull())
    throw std::runtime_error("PROC_INS_PAGAMENTOS_CAIXA não criou a declaração do pagamento");
  const int pgcxId = static_cast<int>(criada(0, "PGCX_ID").AsInteger());
  // Stamped with the checkout's clock, so the amount falls in the business day the
  // checkout counts, whatever the server's clock says.
  const util::DateTime agora = util::Now();
  transaction.Execute(
      "UPDATE pagamentos_caixa SET pgcx_descricao = ?, pgcx_dta_registro = ?, pgcx_dta_fechamento = ?, "
      "pgcx_valor = ? WHERE pgcx_id = ?",
      {descricao, agora, agora.DatePart(), valor, pgcxId});
  return pgcxId;
}

void AlterarValorDeclarado(db::Connection& connection, int pgcxId, util::Currency valor) {
  connection.Execute("UPDATE pagamentos_caixa SET pgcx_valor = ? WHERE pgcx_id = ?", {valor, pgcxId});
}

void ExcluirDeclaracao(db::Connection& connection, int pgcxId) {
  connection.Execute("DELETE FROM pagamentos_caixa WHERE pgcx_id = ?", {pgcxId});
}

void ExcluirDeclaracoesDoMetodo(db::Connection& connection, int venId, int pagId, const BusinessDay& dia) {
  connection.Execute(
      "DELETE FROM pagamentos_caixa WHERE ven_id = ? AND pag_id = ? AND pgcx_dta_registro >= ? AND "
      "pgcx_dta_registro < ?",
      {venId, pagId, dia.inicio, dia.fim});
}

}  // namespace app
