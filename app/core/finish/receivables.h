#pragma once
// The receivables of a sale (RECEBER): one row per installment of each payment method,
// written inside the caller's transaction so that a sale's receivables stand or fall
// together with its totals.
#include <optional>
#include <string>
#include <vector>

#include "app/core/finish/payment_methods.h"
#include "app/db/db_connection.h"
#include "util/currency.h"
#include "util/datetime.h"

namespace app {

// What every receivable of one sale carries.
struct ReceivableContext {
  std::string numeroNota;  // CRE_TITULO: the sale's id
  int cupPedido = 0;
  std::optional<int> cliId;  // the sale screen's client when the payments close
  int venId = 0;             // the sale row's operator
  util::Currency vlrTitulo;  // CRE_VLR_TITULO: the sale screen's total
  util::DateTime now;        // CRE_DTA_REGISTRO; its day is the emission day
};

// The value after the method's percentages, each applied only when above zero, in this
// order, rounded to four decimals after each: discount, surcharge, operator fee,
// receiving cost.
util::Currency ApplyPercentages(const PaymentMethod& method, util::Currency valor);

// `valor` in `parcelas` whole-cent installments that add up to it (rounded to cents):
// the cent left over goes on the last one.
std::vector<util::Currency> SplitInstallments(util::Currency valor, int parcelas);

// Due date of installment `parcela` (from 1): `hoje` for the first, `hoje` plus
// `parcela` months for the others (k, not k - 1); a day past the month's end is its
// last day.
util::DateTime InstallmentDueDate(util::DateTime hoje, int parcela);

// Gerar_Financeiro: the rows of one method's value in `qtdParcelas` installments, after
// its percentages. Returns the keys of the rows written.
std::vector<int> Gerar_Financeiro(db::Transaction& transaction, const ReceivableContext& context,
                                  const PaymentMethod& method, util::Currency vlrPagamento, int qtdParcelas);

}  // namespace app
