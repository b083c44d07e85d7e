/*
 * Loads the reason lists and checks what was typed, so that the caller can read Motivo and
 * ValorInicial once Confirmado answers true.
 */
#include "app/core/cash/cash_reason.h"

#include <exception>
#include <optional>

#include "app/core/cash/cash_amount.h"
#include "util/strings.h"

namespace app {

void CashReason::FormCreate() {
  motivosAbertura.clear();
  motivosFechamento.clear();
  cbxAbertura.clear();
  cbxFechamento.clear();
  edtValor_Inicial = "0,00";
  try {
    const db::ResultSet rows = connection_.Execute("SELECT mtc_descricao, mtc_tipo FROM motivo_caixa ORDER BY mtc_id");
    for (std::size_t row = 0; row < rows.RowCount(); ++row) {
      (rows(row, "MTC_TIPO").AsString() == "A" ? motivosAbertura : motivosFechamento)
          .push_back(rows(row, "MTC_DESCRICAO").AsString());
    }
  } catch (const std::exception& e) {
    // Rows added before the failure stay in the lists, and the box remains usable because Motivo
    // reads the typed text, not the lists.
    prompter_.ShowError(std::string("Falha ao Realizar Operação - ") + e.what());
  }
}

bool CashReason::FormClose() {
  if (Motivo().empty()) {
    prompter_.ShowWarning("É Necessário Informar um Motivo!");
    return false;
  }
  if (AberturaHabilitada()) {
    std::optional<util::Currency> valor;
    try {
      valor = LerValorCaixa(edtValor_Inicial);
    } catch (const CashAmountRefused& e) {
      prompter_.ShowWarning(e.what());
      return false;
    }
    // No value means the text was not an amount. Zero passes, so a register may open with "0,00".
    if (!valor || *valor < util::Currency()) {
      prompter_.ShowWarning("Valor Incorreto! Tente Novamente.");
      return false;
    }
    valorInicial_ = *valor;
  }
  // Set last, so a refused attempt never confirms the box.
  confirmado_ = true;
  return true;
}

std::string CashReason::Motivo() const { return util::Trim(AberturaHabilitada() ? cbxAbertura : cbxFechamento); }

}  // namespace app
