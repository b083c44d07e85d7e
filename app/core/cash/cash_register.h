#pragma once
// The cash register of the sale screen: the logged operator's journal (MOV_CAIXA) read for
// the current business day (from 04:00), the check that runs before each item and on F8
// (opening the register through the reason box when it is not open), withdrawals (F6)
// under a supervisor's release with their two-copy slip, reinforcements (F7) and the
// closing (F9), with the count form first under the closing models that count the drawer
// and the closing report after it. The question that closes the register proposes No, and
// a reason box left without a reason opens or closes nothing (before an item, saying that
// the item was not rung).
// The register's state is derived from the journal at each command; nothing is cached.
// Failures are reported through the error routine with each operation's own user text;
// messages and questions go through the Prompter.
#include <functional>
#include <string>
#include <vector>

#include "app/core/cash/cash_count.h"
#include "app/core/cash/cash_journal.h"
#include "app/core/cash/cash_reason.h"
#include "app/core/cash/withdrawal_slip.h"
#include "app/core/common/current_operator.h"
#include "app/core/common/error_log.h"
#include "app/core/common/prompter.h"
#include "app/core/sale/operation_permissions.h"
#include "app/db/db_connection.h"
#include "util/currency.h"

namespace app {

class CashRegister {
 public:
  // The forms the cash rules open and the slip's printer.
  struct Forms {
    CashReasonDialog& motivo;
    CashCountDialog& contagem;
    WithdrawalSlipPrinter& sangria;
  };

  CashRegister(db::Connection& connection, const CurrentOperator& operador, Prompter& prompter, ErrorLog& errorLog,
               OperationPermissions& permissoes, Forms forms)
      : connection_(connection),
        operador_(operador),
        prompter_(prompter),
        errorLog_(errorLog),
        permissoes_(permissoes),
        forms_(forms) {}

  // Whether a sale may go on: cash control off, or the register open (opened on the spot,
  // through the reason box, when the business day has no movement or its last one is
  // "CAIXA FECHADO"). Refused after "FINAL EXPEDIENTE" in the same business day, and when
  // the operator closes a register left open on an earlier day.
  bool verificar_caixa_aberto();
  // Before the sale screen rings an item: verificar_caixa_aberto, and when the opening box
  // was left without a reason, a warning that the item was not rung because the register
  // is not open.
  bool AllowsItem();
  // Offers to close a register left open before the current business day; false when it
  // closed one (a "FINAL EXPEDIENTE" on that earlier day).
  bool verificar_CaixaFechado_DiaAnterior();
  // False, with a warning, when the working day was finished in the current business day,
  // as QCaixa_Grid holds it (filtrar_caixa reads it first).
  bool verificar_FinalExpediente();
  // Reads QCaixa_Grid for the current business day; false when it could not.
  bool filtrar_caixa();

  void btnF6Click();  // withdrawal
  void btnF7Click();  // reinforcement
  void btnF8Click();  // open the register
  void btnF9Click();  // close it

  // Writes a withdrawal ("SANGRIA", after the supervisor's release, its slip printed once
  // it stands) or a reinforcement ("SUPRIMENTO") of `valor` on the open register; refused
  // with "Valor inválido" when the balance would go beyond what the column holds.
  void movimentar_caixa(const std::string& descricao, util::Currency valor);
  // The withdrawal slip, printed twice (two print jobs).
  void imprimir_sangria(const std::string& motivo, util::Currency valor, const CurrentOperator& autorizador);

  // The movements of the current business day, as the last command read them.
  const std::vector<CashMovement>& QCaixa_Grid() const { return grid_; }

  // The closing report: of the business day F9 has just closed (aImprimirDireto), and of
  // the day a count form shows, handed to each count form F9 opens (not direct).
  std::function<void(bool aImprimirDireto, util::DateTime data)> imprimir_FechamentoCaixa;

 private:
  enum class OpenCheck { Open, Refused, BoxLeft };
  OpenCheck CheckOpen();
  void Movimentar(const char* descricao, const char* titulo);
  const CashMovement* UltimoMovimento() const { return grid_.empty() ? nullptr : &grid_.back(); }
  util::Currency Saldo() const { return grid_.empty() ? util::Currency() : grid_.back().saldoAtual; }

  db::Connection& connection_;
  const CurrentOperator& operador_;
  Prompter& prompter_;
  ErrorLog& errorLog_;
  OperationPermissions& permissoes_;
  Forms forms_;
  std::vector<CashMovement> grid_;
};

}  // namespace app
