#pragma once
// The permission checks of the sale screen's guarded operations: cancelling the sale,
// removing an item, discounts, opening the drawer and withdrawing cash. A permission is a
// row of PERMISSAO_OPERACAO for the operator or supervisor, the module and the permission
// columns. Two checks take the logged operator's own row first (pattern A); the others
// always ask a supervisor through the release dialog and audit the release in LOGS
// (pattern B). Every check answers who released, not only whether.
#include <functional>
#include <optional>
#include <string>

#include "app/core/common/current_operator.h"
#include "app/core/common/error_log.h"
#include "app/core/common/prompter.h"
#include "app/core/sale/supervisor_release.h"
#include "app/db/db_connection.h"

namespace app {

// The permission rows a check looks for.
enum class Permissao {
  CaixaExcluir,       // "Caixa", PER_OP_EXCLUIR = "T"
  CaixaDesconto,      // "Caixa", PER_OP_FINALIZAR = "T" and PER_OP_EDITAR_NIVEL = "GERAL"
  MovCaixaFinalizar,  // "Mov. Caixa", PER_OP_FINALIZAR = "T"
};

// Whether operator `venId` has the permission row.
bool TemPermissao(db::Connection& connection, int venId, Permissao permissao);

// The answer of a check: whether the operation may go on and who authorised it (the
// logged operator when their own permission sufficed, else the supervisor).
struct Liberacao {
  bool liberado = false;
  CurrentOperator autorizador;
};

class OperationPermissions {
 public:
  OperationPermissions(db::Connection& connection, const CurrentOperator& operador, Prompter& prompter,
                       ErrorLog& errorLog, ReleaseDialog& dialog)
      : connection_(connection), operador_(operador), prompter_(prompter), errorLog_(errorLog), dialog_(dialog) {}

  // Pattern A; a failure is thrown to the caller, whose report names the operation.
  Liberacao liberar_cancelar_venda();
  Liberacao liberar_excluir_item();
  // Pattern B; failures are reported here and refuse.
  Liberacao liberar_desconto();
  Liberacao liberar_abertura_gaveta(const std::string& vMotivo);
  // The withdrawal's release writes its audit row and the withdrawal itself (`gravar`,
  // given the transaction) in one transaction, so neither stands without the other; the
  // slip is the caller's, printed once both are committed. A failure of the release is
  // reported here and refuses; a failure of the writing is thrown to the caller, whose
  // report names the operation.
  Liberacao liberar_sangria(const std::string& descricao, const std::function<void(db::Transaction&)>& gravar);

 private:
  struct Check;
  Liberacao OperadorPrimeiro(const Check& check);
  // The supervisor who logged in at the dialog and holds the permission; otherwise the
  // refusal is shown (after a cancel only when the check says so) and nothing answered.
  std::optional<CurrentOperator> SupervisorAutorizado(const Check& check);
  Liberacao SempreSupervisor(const Check& check, const std::string& descricaoLog, const char* telaLog);

  db::Connection& connection_;
  const CurrentOperator& operador_;
  Prompter& prompter_;
  ErrorLog& errorLog_;
  ReleaseDialog& dialog_;
};

}  // namespace app
