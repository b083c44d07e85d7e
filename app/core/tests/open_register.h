#pragma once
// The operator's cash register opened now, as the opening box leaves it, for tests that
// sell on a shop that controls its register (the demo shop does): the first item then
// asks for no opening.
#include "app/core/cash/cash_journal.h"
#include "app/db/db_connection.h"
#include "util/datetime.h"

inline void OpenRegister(db::Connection& connection, int venId) {
  db::Transaction transaction(connection);
  app::GravarMovimento(transaction, app::MovimentoAbertura(venId, util::Now(), "ABERTURA CAIXA", util::Currency()));
  transaction.Commit();
}
