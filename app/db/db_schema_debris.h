#pragma once
// What a change of the tables cut short leaves in the engine's own tables. Making a table
// writes its pages and its format at commit, outside the transaction; when that commit fails
// or is cut short afterwards (a table met in use, a cancelled operation, the engine shut down
// by a signal), RDB$PAGES and RDB$FORMATS keep rows of a table RDB$RELATIONS does not have,
// numbered above every table it has. The engine gives the next table it makes that number, and
// fails to make it from then on ("cannot create index RDB$PRIMARYnn") or gives it a second
// format of the same number; a backup and restore with gbak rebuilds these tables clean.
#include <string>

#include "app/db/db_connection.h"
#include "app/db/db_error.h"

namespace db {

// What the engine's tables of the database of `connection` keep of a table above every table it
// has, which the next table made would meet: empty when nothing; otherwise a short account ("páginas da tabela número
// 129; formato 2 da tabela número 130"). It reads what other transactions have committed, waiting for one still writing
// these tables (up to a second; then DbError with DbCause::AnotherUpdater), so another run making a table at that
// moment is never taken for leftovers.
std::string SchemaDebris(Connection& connection);

// The DbError (DbCause::SchemaDebris) that tells the database of `database` holds `debris`,
// with what brings it back: a backup and restore with gbak.
DbError SchemaDebrisError(const std::string& database, const std::string& debris);

}  // namespace db
