/*
 * Inserts audit rows into LOGS, either inside a transaction the caller commits or in one that is
 * opened, committed and, on failure, reported here.
 */
#include "app/core/common/audit_log.h"

#include <exception>
#include <string>

#include "util/datetime.h"
#include "util/strings.h"

void InserirLog(db::Transaction& transaction, const CurrentOperator& operador, std::string_view descricao,
                std::string_view chave, std::string_view tela) {
  transaction.Execute(
      "INSERT INTO LOGS (LOG_DESCRICAO, LOG_DTA_REGISTRO, LOG_CHAVE_REGISTRO, LOG_TELA_REGISTRO, VEN_ID) "
      "VALUES (?, ?, ?, ?, ?)",
      {util::Utf8Left(descricao, 200), util::Now(), util::Utf8Left(chave, 30), util::Utf8Left(tela, 30),
       operador.ven_id});
}

bool gravar_log(db::Connection& connection, const CurrentOperator& operador, Prompter& prompter,
                std::string_view descricao, std::string_view chave, std::string_view tela) {
  try {
    db::Transaction transaction(connection);
    InserirLog(transaction, operador, descricao, chave, tela);
    // Needed because InserirLog leaves the commit to its caller.
    transaction.Commit();
    return true;
  } catch (const std::exception& e) {
    // Leaving the try block has already destroyed the transaction object, so it does not live on
    // while the dialog waits for the operator.
    prompter.ShowError(std::string("Falha ao Gerar o Log - ") + e.what());
    return false;
  }
}
