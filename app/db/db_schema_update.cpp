#include "app/db/db_schema_update.h"

#include <cstddef>
#include <set>
#include <string_view>
#include <utility>

#include "app/db/db_error.h"
#include "app/db/db_schema_object.h"
#include "app/db/db_script_runner.h"
#include "util/wait.h"

namespace db {

// Generated at build time from the scripts of app/sql/updates.
extern const std::pair<std::string_view, std::string_view> kAtualizacoesDoPdv[];
extern const std::size_t kAtualizacoesDoPdvQuantidade;

namespace {

constexpr int kRounds = 3;
constexpr util::wait::Millis kPauseBetweenRounds{200};
// How long each statement of a try waits for a lock another transaction holds.
constexpr std::chrono::seconds kLockWait{1};

const SchemaObject kRecordTable{SchemaObjectKind::Table, "PDV_ATUALIZACAO", {}};

struct ReadUpdate {
  const SchemaUpdate& update;
  std::vector<UpdateStatement> statements;
};

// A failure of `update`'s, its name in front.
DbError OfTheUpdate(const SchemaUpdate& update, const DbError& e) {
  return e.WithContext("Atualização " + update.name + ": ");
}

std::vector<ReadUpdate> ReadUpdates(const std::vector<SchemaUpdate>& updates) {
  std::vector<ReadUpdate> read;
  for (const SchemaUpdate& update : updates) {
    ReadUpdate& entry = read.emplace_back(ReadUpdate{update, {}});
    try {
      for (const std::string& sql : SplitScript(update.script)) entry.statements.push_back(ReadUpdateStatement(sql));
    } catch (const DbError& e) {
      throw OfTheUpdate(update, e);
    }
  }
  return read;
}

// The names the database has recorded: none while it has no record table. One statement,
// since a login runs it on every start: the engine's "table unknown" tells the table missing.
std::set<std::string> RecordedNames(Connection& connection) {
  std::set<std::string> names;
  try {
    const ResultSet recorded = connection.Execute("SELECT ATU_NOME FROM PDV_ATUALIZACAO");
    for (std::size_t row = 0; row < recorded.RowCount(); ++row) names.insert(recorded.At(row, 0).AsString());
  } catch (const DbError& e) {
    if (e.Cause() != DbCause::UnknownTable) throw;
  }
  return names;
}

// Those of `updates` that `recorded` does not name, in order.
std::vector<const ReadUpdate*> Unrecorded(const std::vector<ReadUpdate>& updates,
                                          const std::set<std::string>& recorded) {
  std::vector<const ReadUpdate*> pending;
  for (const ReadUpdate& update : updates) {
    if (!recorded.contains(update.update.name)) pending.push_back(&update);
  }
  return pending;
}

// A data step that waited in vain for a row names the table it writes, which the engine does not.
void RunNamingTheUpdate(Transaction& transaction, const SchemaUpdate& update, const UpdateStatement& statement) {
  try {
    transaction.Execute(statement.sql);
  } catch (const DbError& e) {
    const DbError named = OfTheUpdate(update, e);
    if (e.Cause() != DbCause::Held || !e.Table().empty()) throw named;
    throw DbError(named.what(), named.SqlCode(), DbCause::Held, statement.writes);
  }
}

// The definitions of the unrecorded updates that the database lacks, with the record table
// when it is missing, in one transaction.
void CreateMissingObjects(Connection& connection, const std::vector<const ReadUpdate*>& pending) {
  Transaction transaction(connection, kLockWait);
  if (!SchemaObjectExists(transaction, kRecordTable)) {
    transaction.Execute(
        "CREATE TABLE PDV_ATUALIZACAO (ATU_NOME VARCHAR(60) NOT NULL PRIMARY KEY, "
        "ATU_DTA_APLICACAO TIMESTAMP)");
  }
  for (const ReadUpdate* update : pending) {
    for (const UpdateStatement& statement : update->statements) {
      if (statement.creates && !SchemaObjectExists(transaction, *statement.creates))
        RunNamingTheUpdate(transaction, update->update, statement);
    }
  }
  transaction.Commit();
}

// The data steps and the records, in one transaction; the record table is made readable by
// every account, so a till whose account may not alter the tables still knows it is current.
void RunDataStepsAndRecord(Connection& connection, const std::vector<const ReadUpdate*>& pending) {
  Transaction transaction(connection, kLockWait);
  if (transaction
          .Execute("SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = ? AND RDB$USER = 'PUBLIC' AND "
                   "RDB$PRIVILEGE = 'S'",
                   {kRecordTable.name})
          .Empty()) {
    transaction.Execute("GRANT SELECT ON PDV_ATUALIZACAO TO PUBLIC");
  }
  for (const ReadUpdate* update : pending) {
    for (const UpdateStatement& statement : update->statements) {
      if (!statement.creates) RunNamingTheUpdate(transaction, update->update, statement);
    }
    transaction.Execute("INSERT INTO PDV_ATUALIZACAO (ATU_NOME, ATU_DTA_APLICACAO) VALUES (?, CURRENT_TIMESTAMP)",
                        {update->update.name});
  }
  transaction.Commit();
}

std::vector<std::string> ApplyOnce(const ConnectionParams& params, const std::vector<ReadUpdate>& updates) {
  Connection connection;
  connection.Open(params);
  const std::vector<const ReadUpdate*> pending = Unrecorded(updates, RecordedNames(connection));
  std::vector<std::string> names;
  if (pending.empty()) return names;
  CreateMissingObjects(connection, pending);
  RunDataStepsAndRecord(connection, pending);
  for (const ReadUpdate* update : pending) names.push_back(update->update.name);
  return names;
}

// The failure `e` of a try, told AnotherUpdater when it is a key only another updater writes
// that the engine found taken: an update's record, or the name of an object kept in one of
// the engine's own RDB$ tables (a table, column, index or trigger another run is making).
DbError NamingAnotherUpdater(const DbError& e) {
  if (e.Cause() != DbCause::Duplicate || (e.Table() != kRecordTable.name && !e.Table().starts_with("RDB$"))) return e;
  return DbError(e.what(), e.SqlCode(), DbCause::AnotherUpdater, e.Table());
}

}  // namespace

const std::vector<SchemaUpdate>& CheckoutSchemaUpdates() {
  static const std::vector<SchemaUpdate> updates = [] {
    std::vector<SchemaUpdate> list;
    for (std::size_t i = 0; i < kAtualizacoesDoPdvQuantidade; ++i) {
      list.push_back({std::string(kAtualizacoesDoPdv[i].first), std::string(kAtualizacoesDoPdv[i].second)});
    }
    return list;
  }();
  return updates;
}

std::vector<std::string> UnrecordedUpdates(Connection& connection, const std::vector<SchemaUpdate>& updates) {
  const std::set<std::string> recorded = RecordedNames(connection);
  std::vector<std::string> names;
  for (const SchemaUpdate& update : updates) {
    if (!recorded.contains(update.name)) names.push_back(update.name);
  }
  return names;
}

std::vector<std::string> UpdatesNotInPlace(Connection& connection, const std::vector<SchemaUpdate>& updates) {
  const std::vector<ReadUpdate> read = ReadUpdates(updates);
  const std::vector<const ReadUpdate*> pending = Unrecorded(read, RecordedNames(connection));
  std::vector<std::string> names;
  Transaction transaction(connection);
  for (const ReadUpdate* update : pending) {
    for (const UpdateStatement& statement : update->statements) {
      if (statement.creates && !SchemaObjectExists(transaction, *statement.creates)) {
        names.push_back(update->update.name);
        break;
      }
    }
  }
  return names;
}

std::vector<std::string> ApplySchemaUpdates(const ConnectionParams& params, const std::vector<SchemaUpdate>& updates,
                                            const SchemaUpdateWait& wait) {
  // Every script is read before the database is touched: one the updater cannot follow
  // changes nothing.
  const std::vector<ReadUpdate> read = ReadUpdates(updates);
  const util::wait::Deadline deadline(wait.patience);
  int rounds = 0;  // the tries that failed for another reason than a wait
  for (;;) {
    try {
      return ApplyOnce(params, read);
    } catch (const DbError& e) {
      const DbError failure = NamingAnotherUpdater(e);
      // No try gives an account a right or a password it lacks.
      if (failure.Cause() == DbCause::NoPrivilege || failure.Cause() == DbCause::LoginRefused) throw failure;
      if (failure.Cause() == DbCause::Held || failure.Cause() == DbCause::AnotherUpdater) {
        if (deadline.Expired()) throw failure;
        if (wait.onWaiting) wait.onWaiting(failure);
        util::wait::Sleep(kPauseBetweenRounds);
      } else {
        if (++rounds >= kRounds) throw failure;
        util::wait::Sleep(kPauseBetweenRounds * rounds);
      }
    }
  }
}

void CreateShopDatabase(const ConnectionParams& params, const std::vector<std::string>& tableScripts,
                        const std::vector<std::string>& dataScripts, bool forcedWrites) {
  CreateDatabaseFromScripts(params, tableScripts, forcedWrites, [&] {
    ApplySchemaUpdates(params, CheckoutSchemaUpdates());
    Connection connection;
    connection.Open(params);
    for (const std::string& script : dataScripts) RunScriptFile(connection, script);
  });
}

}  // namespace db
