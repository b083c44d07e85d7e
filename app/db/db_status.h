#pragma once
// The Firebird client's status vector turned into a DbError carrying every line of the
// engine's message and its SQL code. Used only inside the database layer.
#include <ibase.h>

namespace db {

// Throws DbError when `status` reports a failure.
void CheckStatus(const ISC_STATUS* status);

}  // namespace db
