/*
 * Decides whether a guarded checkout operation may go ahead and who allowed it. On one path the
 * operator's own permission is tried first and a supervisor is asked only when it is missing; on
 * the other a supervisor is asked every time. Both read the rights through TemPermissao and are
 * driven by a Check. Releases on the second path also leave an audit row with the supervisor's id.
 */
#include "app/core/sale/operation_permissions.h"

#include <exception>
#include <string>

#include "app/core/common/audit_log.h"

namespace app {

namespace {

constexpr const char* kCaixa = "Caixa";
constexpr const char* kMovCaixa = "Mov. Caixa";

}  // namespace

bool TemPermissao(db::Connection& connection, int venId, Permissao permissao) {
  // The permission columns are fixed per check, so they are part of the statement; every
  // value compared is bound.
  std::string sql = "SELECT 1 FROM permissao_operacao WHERE ven_id = ? AND tel_modulo = ?";
  // Values must be added in the order of the question marks. Each case therefore starts with the
  // module name, which fills tel_modulo in the base statement, and then gives its own values. A
  // new Permissao needs a case here, or the second placeholder has no value.
  db::Params params{venId};
  switch (permissao) {
    case Permissao::CaixaExcluir:
      sql += " AND per_op_excluir = ?";
      params.insert(params.end(), {kCaixa, "T"});
      break;
    case Permissao::CaixaDesconto:
      sql += " AND per_op_finalizar = ? AND per_op_editar_nivel = ?";
      params.insert(params.end(), {kCaixa, "T", "GERAL"});
      break;
    case Permissao::MovCaixaFinalizar:
      sql += " AND per_op_finalizar = ?";
      params.insert(params.end(), {kMovCaixa, "T"});
      break;
  }
  return !connection.Execute(sql, params).Empty();
}

struct OperationPermissions::Check {
  ModoLiberacao modo;
  Permissao permissao;
  const char* recusa;
  bool recusaAoCancelar;  // the refusal message also when the supervisor cancelled
};

// An operator with the permission is returned as their own authoriser and sees no dialog.
// Cancelling gives a default Liberacao without a message, whereas a missing or unentitled
// supervisor brings the refusal text. Nothing is caught here, so a database failure reaches the
// command that asked.
Liberacao OperationPermissions::OperadorPrimeiro(const Check& check) {
  if (TemPermissao(connection_, operador_.ven_id, check.permissao)) return {true, operador_};
  SupervisorRelease tela(connection_, prompter_, check.modo);
  dialog_.Executar(tela);
  if (tela.vCancelar()) return {};
  if (tela.Supervisor() && TemPermissao(connection_, tela.Supervisor()->ven_id, check.permissao)) {
    return {true, *tela.Supervisor()};
  }
  prompter_.ShowWarning(check.recusa);
  return {};
}

std::optional<CurrentOperator> OperationPermissions::SupervisorAutorizado(const Check& check) {
  SupervisorRelease tela(connection_, prompter_, check.modo);
  dialog_.Executar(tela);
  const std::optional<CurrentOperator>& supervisor = tela.Supervisor();
  if (!tela.vCancelar() && supervisor && TemPermissao(connection_, supervisor->ven_id, check.permissao)) {
    return supervisor;
  }
  // A supervisor without the permission gets the refusal in every case. After a cancel it appears
  // only when the check asks for it, as the discount and the drawer do; the sangria stays silent.
  if (!tela.vCancelar() || check.recusaAoCancelar) prompter_.ShowWarning(check.recusa);
  return std::nullopt;
}

Liberacao OperationPermissions::SempreSupervisor(const Check& check, const std::string& descricaoLog,
                                                 const char* telaLog) {
  const std::optional<CurrentOperator> supervisor = SupervisorAutorizado(check);
  if (!supervisor) return {};
  // The audit row is written before the release is returned, so if this call throws, the callers'
  // catch blocks answer with no release.
  gravar_log(connection_, operador_, prompter_, descricaoLog, std::to_string(supervisor->ven_id), telaLog);
  return {true, *supervisor};
}

Liberacao OperationPermissions::liberar_cancelar_venda() {
  return OperadorPrimeiro({ModoLiberacao::Cancelar, Permissao::CaixaExcluir,
                           "Seu Usuário não Possui Permissão para Cancelar Venda!", false});
}

Liberacao OperationPermissions::liberar_excluir_item() {
  return OperadorPrimeiro(
      {ModoLiberacao::Excluir, Permissao::CaixaExcluir, "Seu Usuário não Possui Permissão para Excluir Item!", false});
}

Liberacao OperationPermissions::liberar_desconto() {
  try {
    return SempreSupervisor({ModoLiberacao::Desconto, Permissao::CaixaDesconto,
                             "Seu Usuário não Possui Permissão para Liberar o Desconto!", true},
                            "Desconto Liberado ", "PDV");
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha ao Liberar Descontos", e.what());
    return {};
  }
}

Liberacao OperationPermissions::liberar_abertura_gaveta(const std::string& vMotivo) {
  try {
    return SempreSupervisor({ModoLiberacao::Gaveta, Permissao::MovCaixaFinalizar,
                             "Seu Usuário não Possui Permissão para Autorizar a Abertura do Caixa!", true},
                            "Abertura Caixa - " + vMotivo, "Movimento Caixa");
  } catch (const std::exception& e) {
    prompter_.ShowError(std::string("Falha ao Verificar Permissão da Abertura do Caixa - ") + e.what());
    return {};
  }
}

Liberacao OperationPermissions::liberar_sangria(const std::string& descricao,
                                                const std::function<void(db::Transaction&)>& gravar) {
  std::optional<CurrentOperator> supervisor;
  // Only the permission check is caught here. An exception from the audit row, `gravar` or the
  // commit goes to the caller, which has to handle it.
  try {
    supervisor = SupervisorAutorizado({ModoLiberacao::Sangria, Permissao::MovCaixaFinalizar,
                                       "Seu Usuário não Possui Permissão para Autorizar uma RETIRADA!", false});
  } catch (const std::exception& e) {
    prompter_.ShowError(std::string("Falha ao Verificar Permissão da Sangria - ") + e.what());
    return {};
  }
  if (!supervisor) return {};
  // The audit row and whatever `gravar` writes share this transaction, so they are stored together
  // or not at all. `gravar` must write through the transaction it receives and leave the commit to
  // this method.
  db::Transaction transaction(connection_);
  InserirLog(transaction, operador_, "Lançamento Sangria - " + descricao, std::to_string(supervisor->ven_id),
             "Movimento Caixa");
  gravar(transaction);
  transaction.Commit();
  return {true, *supervisor};
}

}  // namespace app
