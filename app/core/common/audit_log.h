#pragma once
// Audit rows of the LOGS table: supervisor authorisations, item removals, drawer
// openings. The texts are cut to the column widths (200, 30, 30 characters) so a long
// free-text reason never makes the insert fail; LOG_ID comes from the database.
#include <string_view>

#include "app/core/common/current_operator.h"
#include "app/core/common/prompter.h"
#include "app/db/db_connection.h"

// Writes the row inside the caller's transaction, so it stands or falls with the
// operation it audits. Throws db::DbError on failure.
void InserirLog(db::Transaction& transaction, const CurrentOperator& operador, std::string_view descricao,
                std::string_view chave, std::string_view tela);

// Writes the row in a transaction of its own. A failure shows "Falha ao Gerar o Log - "
// with the message and is not thrown; the result says whether the row was written.
bool gravar_log(db::Connection& connection, const CurrentOperator& operador, Prompter& prompter,
                std::string_view descricao, std::string_view chave, std::string_view tela);
