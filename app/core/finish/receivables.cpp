/*
 * Turns the amount paid with one method into rows of RECEBER. The amount first takes the method's
 * percentages, is then split into whole-cent installments, and each installment gets its due date
 * and its own row, with the bank link looked up once and shared by them. The writing runs in the
 * transaction passed in and never commits it, so the caller decides whether the rows stay.
 */
#include "app/core/finish/receivables.h"

#include <stdexcept>

#include "app/db/db_inserting_procedure.h"

namespace app {

namespace {

util::Currency Percent(util::Currency valor, double factor) {
  return util::Currency::FromDouble(valor.ToDouble() * factor);
}

// The defaults are what a row stores when nothing is linked: zero for both ids, but NULL for the
// branch.
struct BankLink {
  db::Value banId = 0;
  db::Value bctId = 0;
  db::Value bctAgencia = nullptr;
};

// The bank whose BAN_NOME is the method's BAN_CODIGO and the account whose BCT_CONTA is
// the method's; nothing linked without a bank code or such a bank.
BankLink LerBanco(db::Transaction& transaction, const PaymentMethod& method) {
  BankLink link;
  if (method.banCodigo.empty()) return link;
  const db::ResultSet bank =
      transaction.Execute("SELECT FIRST 1 ban_id FROM banco WHERE ban_nome = ? ORDER BY ban_id", {method.banCodigo});
  // Without the bank the account is not looked up either, so no row carries an account with a zero
  // bank.
  if (bank.Empty()) return link;
  link.banId = bank(0, "BAN_ID");
  const db::ResultSet account = transaction.Execute(
      "SELECT FIRST 1 bct_id, bct_agencia FROM banco_conta WHERE bct_conta = ? ORDER BY bct_id", {method.bctConta});
  if (!account.Empty()) {
    link.bctId = account(0, "BCT_ID");
    link.bctAgencia = account(0, "BCT_AGENCIA");
  }
  return link;
}

}  // namespace

util::Currency ApplyPercentages(const PaymentMethod& method, util::Currency valor) {
  // Each step works on the result of the one before, so the percentages compound: 100.00 with a
  // 10% discount and a 5% surcharge becomes 90.00 and then 94.50, not 95.00.
  if (method.perDesconto > 0) valor = Percent(valor, 1 - method.perDesconto / 100);
  if (method.perAcrescimo > 0) valor = Percent(valor, 1 + method.perAcrescimo / 100);
  if (method.taxaOperadora > 0) valor = Percent(valor, 1 + method.taxaOperadora / 100);
  if (method.custoRecebimento > 0) valor = Percent(valor, 1 + method.custoRecebimento / 100);
  return valor;
}

std::vector<util::Currency> SplitInstallments(util::Currency valor, int parcelas) {
  // Checked before the division and before back(), which needs at least one element.
  if (parcelas < 1) throw std::invalid_argument("Quantidade de parcelas inválida");
  const util::Currency total = valor.Round(2);
  const util::Currency parcela = (total / parcelas).Round(2);
  std::vector<util::Currency> values(static_cast<std::size_t>(parcelas), parcela);
  // The last installment is what remains after the others, so the rounding difference may raise or
  // lower it: 100.00 in 3 gives 33.33, 33.33, 33.34, and 200.00 in 3 gives 66.67, 66.67, 66.66.
  values.back() = total - parcela * (parcelas - 1);
  return values;
}

util::DateTime InstallmentDueDate(util::DateTime hoje, int parcela) {
  const util::DateTime day = hoje.DatePart();
  if (parcela <= 1) return day;
  const util::DateParts parts = day.Decode();
  // Months are counted from zero so that division and remainder carry the year. For 31 December
  // 2024 and installment 2: 2024 * 12 + 11 + 2 = 24301, which is year 2025, remainder 1, so
  // February, and the day drops to 28.
  const int months = parts.year * 12 + (parts.month - 1) + parcela;
  const int year = months / 12;
  const int month = months % 12 + 1;
  const int last = util::DaysInMonth(year, month);
  return util::DateTime::Encode(year, month, parts.day < last ? parts.day : last);
}

std::vector<int> Gerar_Financeiro(db::Transaction& transaction, const ReceivableContext& context,
                                  const PaymentMethod& method, util::Currency vlrPagamento, int qtdParcelas) {
  // The split comes before any database access, so an invalid installment count throws with
  // nothing written.
  const std::vector<util::Currency> parcelas = SplitInstallments(ApplyPercentages(method, vlrPagamento), qtdParcelas);
  const BankLink bank = LerBanco(transaction, method);
  const db::Value cliId = context.cliId ? db::Value(*context.cliId) : db::Value(nullptr);
  std::vector<int> keys;
  for (std::size_t i = 0; i < parcelas.size(); ++i) {
    const int parcela = static_cast<int>(i) + 1;
    const util::DateTime vencimento = InstallmentDueDate(context.now, parcela);
    // The procedure creates the row and yields its key; the UPDATE below then fills that row in by
    // key.
    const int creId = static_cast<int>(
        db::InsertThroughProcedure(transaction, {"proc_ins_receber", "gen_receber_id", "receber", "cre_id"}));
    // Each row repeats the sale's total in CRE_VLR_TITULO, while CRE_VLR_RECEBER and
    // CRE_TOT_DIFERENCA both start at the installment's own amount.
    transaction.Execute(
        "UPDATE receber SET cre_dta_registro = ?, cli_id = ?, ven_id = ?, cre_titulo = ?, cre_parcela = ?, "
        "cup_pedido = ?, cre_pagamento = ?, cre_vlr_titulo = ?, cre_vlr_receber = ?, cre_tot_diferenca = ?, "
        "cre_dta_emissao = ?, cre_vinculado_banco = ?, cre_dta_vencimento = ?, cre_dta_liberado = ?, cre_status = ?, "
        "ban_id = ?, bct_id = ?, bct_agencia = ? WHERE cre_id = ?",
        {context.now, cliId, context.venId, context.numeroNota, std::to_string(parcela), context.cupPedido,
         method.descricao, context.vlrTitulo.Round(2), parcelas[i], parcelas[i], context.now.DatePart(), "F",
         vencimento, vencimento, method.baixarTitulo ? "Baixado" : "Em Aberto", bank.banId, bank.bctId, bank.bctAgencia,
         creId});
    keys.push_back(creId);
  }
  return keys;
}

}  // namespace app
