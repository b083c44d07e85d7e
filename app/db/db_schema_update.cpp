#include "app/db/db_schema_update.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "app/db/db_error.h"
#include "app/db/db_schema_debris.h"
#include "app/db/db_schema_object.h"
#include "app/db/db_script_runner.h"
#include "util/stop_signals.h"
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

// The names the database has recorded; nothing while it has no record table. One statement,
// since a login runs it on every start: the engine's "table unknown" tells the table missing.
std::optional<std::set<std::string>> RecordedNames(Connection& connection) {
  std::set<std::string> names;
  try {
    const ResultSet recorded = connection.Execute("SELECT ATU_NOME FROM PDV_ATUALIZACAO");
    for (std::size_t row = 0; row < recorded.RowCount(); ++row) names.insert(recorded.At(row, 0).AsString());
  } catch (const DbError& e) {
    if (e.Cause() != DbCause::UnknownTable) throw;
    return std::nullopt;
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

// Commits a transaction that changes the tables, the stop signals waiting for its end: such a
// commit writes pages and formats outside the transaction, and one cut short leaves them behind.
void CommitWhole(Transaction& transaction) {
  const util::StopSignalsDeferred deferred;
  transaction.Commit();
}

// A definition of an unrecorded update the database lacks.
struct MissingDefinition {
  const SchemaUpdate& update;
  const UpdateStatement& statement;
};

// What the unrecorded updates would make, by how its commit can fail: their new tables, each made
// on its own; the columns they add to the shop's tables, whose commit writes a new format of the
// table and never meets a table in use; and the other definitions (indexes, triggers...), whose
// commit needs the tables they change free of other writers and, when it meets one in use, fails
// having written nothing outside its transaction.
struct MissingDefinitions {
  std::vector<MissingDefinition> tables;
  std::vector<MissingDefinition> columns;
  std::vector<MissingDefinition> others;
};

MissingDefinitions FindMissing(Connection& connection, const std::vector<const ReadUpdate*>& pending) {
  MissingDefinitions missing;
  for (const ReadUpdate* update : pending) {
    for (const UpdateStatement& statement : update->statements) {
      if (!statement.creates || SchemaObjectExists(connection, *statement.creates)) continue;
      const SchemaObjectKind kind = statement.creates->kind;
      (kind == SchemaObjectKind::Table    ? missing.tables
       : kind == SchemaObjectKind::Column ? missing.columns
                                          : missing.others)
          .push_back({update->update, statement});
    }
  }
  return missing;
}

constexpr const char* kGrantRecordsToEveryAccount = "GRANT SELECT ON PDV_ATUALIZACAO TO PUBLIC";

// The record table, alone in a transaction of its own, readable by every account from the start.
void CreateRecordTable(Connection& connection) {
  Transaction transaction(connection, kLockWait);
  transaction.Execute(
      "CREATE TABLE PDV_ATUALIZACAO (ATU_NOME VARCHAR(60) NOT NULL PRIMARY KEY, ATU_DTA_APLICACAO TIMESTAMP)");
  transaction.Execute(kGrantRecordsToEveryAccount);
  CommitWhole(transaction);
}

// Every account reads the records, so a till whose account may not alter the tables still
// knows its database is current. An account that may not give that right may not record.
void LetEveryAccountReadTheRecords(Connection& connection) {
  if (!connection
           .Execute("SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = ? AND RDB$USER = 'PUBLIC' AND "
                    "RDB$PRIVILEGE = 'S'",
                    {kRecordTable.name})
           .Empty())
    return;
  Transaction transaction(connection, kLockWait);
  transaction.Execute(kGrantRecordsToEveryAccount);
  CommitWhole(transaction);
}

// `definitions`, each alone in a transaction of its own: a commit that makes one object and meets
// its table in use fails having written nothing, while one that had made another object before
// (an index on a free table, built at the commit) would leave that object's pages behind. One
// another updater made meanwhile fails on its taken name (DbCause::AnotherUpdater), and the next
// try finds it in place.
void RunEachAlone(Connection& connection, const std::vector<MissingDefinition>& definitions) {
  for (const MissingDefinition& definition : definitions) {
    Transaction transaction(connection, kLockWait);
    RunNamingTheUpdate(transaction, definition.update, definition.statement);
    CommitWhole(transaction);
  }
}

// The new tables, on a database whose engine tables keep nothing of a table an earlier change
// cut short (the engine would give a new table that table's number); then the columns; then the
// other definitions, whose commit alone may meet a table another program writes: each alone.
void CreateMissingObjects(Connection& connection, const std::vector<const ReadUpdate*>& pending,
                          bool recordTableMissing) {
  const MissingDefinitions missing = FindMissing(connection, pending);
  if (recordTableMissing || !missing.tables.empty()) {
    if (const std::string debris = SchemaDebris(connection); !debris.empty())
      throw SchemaDebrisError(connection.Database(), debris);
  }
  if (recordTableMissing) {
    CreateRecordTable(connection);
  } else {
    LetEveryAccountReadTheRecords(connection);
  }
  RunEachAlone(connection, missing.tables);
  RunEachAlone(connection, missing.columns);
  RunEachAlone(connection, missing.others);
}

// The records and the data steps, in one transaction: the records first, so an account that may
// not record (no INSERT on the record table) fails with NoPrivilege before any data step runs.
void RecordAndRunDataSteps(Connection& connection, const std::vector<const ReadUpdate*>& pending) {
  Transaction transaction(connection, kLockWait);
  for (const ReadUpdate* update : pending) {
    transaction.Execute("INSERT INTO PDV_ATUALIZACAO (ATU_NOME, ATU_DTA_APLICACAO) VALUES (?, CURRENT_TIMESTAMP)",
                        {update->update.name});
  }
  for (const ReadUpdate* update : pending) {
    for (const UpdateStatement& statement : update->statements) {
      if (!statement.creates) RunNamingTheUpdate(transaction, update->update, statement);
    }
  }
  CommitWhole(transaction);
}

std::vector<std::string> ApplyOnce(const ConnectionParams& params, const std::vector<ReadUpdate>& updates) {
  Connection connection;
  connection.Open(params);
  const std::optional<std::set<std::string>> recorded = RecordedNames(connection);
  const std::vector<const ReadUpdate*> pending = Unrecorded(updates, recorded.value_or(std::set<std::string>()));
  std::vector<std::string> names;
  if (pending.empty()) return names;
  CreateMissingObjects(connection, pending, !recorded);
  RecordAndRunDataSteps(connection, pending);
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
  const std::set<std::string> recorded = RecordedNames(connection).value_or(std::set<std::string>());
  std::vector<std::string> names;
  for (const SchemaUpdate& update : updates) {
    if (!recorded.contains(update.name)) names.push_back(update.name);
  }
  return names;
}

std::vector<std::string> UpdatesNotInPlace(Connection& connection, const std::vector<SchemaUpdate>& updates) {
  const std::vector<ReadUpdate> read = ReadUpdates(updates);
  const std::vector<const ReadUpdate*> pending =
      Unrecorded(read, RecordedNames(connection).value_or(std::set<std::string>()));
  std::vector<std::string> names;
  for (const ReadUpdate* update : pending) {
    for (const UpdateStatement& statement : update->statements) {
      if (statement.creates && !SchemaObjectExists(connection, *statement.creates)) {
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
      // No try gives an account a right or a password it lacks, or mends the engine's tables.
      if (failure.Cause() == DbCause::NoPrivilege || failure.Cause() == DbCause::LoginRefused ||
          failure.Cause() == DbCause::SchemaDebris)
        throw failure;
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
