#pragma once
// The checkout's own additions to the shop's tables and their application to a database
// that lacks them. The shop's database is made and kept by its back office; each index,
// column, trigger or other object the checkout adds to it is an update script of
// app/sql/updates, compiled into the program and applied once, then recorded in the table
// PDV_ATUALIZACAO (ATU_NOME, the update's name, and ATU_DTA_APLICACAO, when it was applied),
// which every account of the database may read.
//
// An update script holds definitions, each creating one object (ReadUpdateStatement), and
// data steps (UPDATE, INSERT, DELETE), which give the same rows when they run again. Firebird
// lets no statement use an object before the transaction that made it commits, and a commit
// that changes the tables and then fails, or is cut short, leaves in the engine's own tables the
// pages and formats it had written (db_schema_debris.h). So no try that can fail makes a table
// or a column:
// - the definitions of the updates still unrecorded that the database lacks are found first;
// - every new table (the record table, a table an update makes) is then made alone, in a
//   transaction of its own, on a database whose engine tables keep no leftovers;
// - then the columns added to the shop's tables, whose commit meets no table in use; then the
//   other definitions (indexes, triggers...), whose commit, meeting its table in use, fails
//   having written nothing outside its transaction; each alone in a transaction of its own, so
//   no failing commit carries what it had already made of another object;
//   each of these commits runs with the stop signals waiting (util/stop_signals.h);
// - then the records and the data steps, in one more transaction, the records first: an account
//   that may not record fails before any data step runs.
// A failure records nothing and leaves the engine's tables clean; the definitions made before it
// stay (new tables and columns unused until the updates are recorded), and the next run finds
// them in place.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/db/db_connection.h"
#include "app/db/db_error.h"

namespace db {

struct SchemaUpdate {
  std::string name;  // the script's file name without ".sql", which its record keeps
  std::string script;
};

// The checkout's updates, in order (app/sql/updates, compiled in).
const std::vector<SchemaUpdate>& CheckoutSchemaUpdates();

// The names of `updates` the database of `connection` has not recorded, in order: every one
// when it holds no record at all.
std::vector<std::string> UnrecordedUpdates(Connection& connection, const std::vector<SchemaUpdate>& updates);

// The names of the unrecorded `updates` of which the database of `connection` lacks an
// object, in order: what a checkout would miss on it. An unrecorded update whose objects
// are all there (applied by hand) is not among them.
std::vector<std::string> UpdatesNotInPlace(Connection& connection, const std::vector<SchemaUpdate>& updates);

// How long a run of the updates waits for what other programs hold. A back office's open
// product form keeps the product it shows changed, and with it its table in use, until it is
// saved or closed; no index can be made on that table meanwhile, and no data step can rewrite
// that product. Each try of a run waits a second for such a lock. Another run of the updates
// (a checkout starting, pdv-atualizar-banco) holds the database too while it writes the
// objects and records this one would: the engine then refuses the same object's name or the
// same record (its unique key), and the run fails with DbCause::AnotherUpdater. A try that
// failed for either (DbCause::Held or AnotherUpdater) is made again, from what the database
// then holds, until `patience` has passed since the run began, `onWaiting` told before each
// new try what it waits for (the failure, whose Table() names the table held when the engine
// named one).
struct SchemaUpdateWait {
  std::chrono::milliseconds patience{0};
  std::function<void(const DbError& failure)> onWaiting;
};

// Brings the database of `params` up to `updates`, on a connection of its own, and answers
// the names it recorded now (empty when every one was recorded before). A try that fails for
// another reason than a right, a login, the engine's leftovers or a wait is made again, up to
// three tries in all; one that waited for another program or another updater as `wait` says.
// When the last fails, its DbError is thrown: DbCause::Held when another program holds a table
// or a row a data step writes (Table() names the table), AnotherUpdater, NoPrivilege for an
// account that may not alter the tables or may not record an update (it runs no data step),
// SchemaDebris for a database whose engine tables keep what a change cut short left (it makes
// no table), LoginRefused, or the failure of a server that refuses. A failure records nothing;
// the definitions made before it stay in place for the next run.
std::vector<std::string> ApplySchemaUpdates(const ConnectionParams& params, const std::vector<SchemaUpdate>& updates,
                                            const SchemaUpdateWait& wait = {});

// A new shop database as an installation makes it: the shop's own tables (`tableScripts`),
// the checkout's updates, applied and recorded, then the data (`dataScripts`: demo or test
// data). Refuses an existing file; a half-made one is removed. `forcedWrites` as for
// CreateDatabaseFromScripts.
void CreateShopDatabase(const ConnectionParams& params, const std::vector<std::string>& tableScripts,
                        const std::vector<std::string>& dataScripts, bool forcedWrites = true);

}  // namespace db
