#include "app/db/db_schema_update.h"

#include <algorithm>
#include <cstddef>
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

const SchemaObject kRecordTable{SchemaObjectKind::Table, "PDV_ATUALIZACAO", {}};

struct ReadUpdate {
  const SchemaUpdate& update;
  std::vector<UpdateStatement> statements;
};

std::vector<ReadUpdate> ReadUpdates(const std::vector<SchemaUpdate>& updates) {
  std::vector<ReadUpdate> read;
  for (const SchemaUpdate& update : updates) {
    ReadUpdate& entry = read.emplace_back(ReadUpdate{update, {}});
    try {
      for (const std::string& sql : SplitScript(update.script)) entry.statements.push_back(ReadUpdateStatement(sql));
    } catch (const DbError& e) {
      throw DbError("Atualização " + update.name + ": " + e.what(), e.SqlCode());
    }
  }
  return read;
}

// Those of `names` the database has not recorded.
std::vector<std::string> Unrecorded(Connection& connection, std::vector<std::string> names) {
  if (connection.Execute("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", {kRecordTable.name}).Empty())
    return names;
  const ResultSet recorded = connection.Execute("SELECT ATU_NOME FROM PDV_ATUALIZACAO");
  for (std::size_t row = 0; row < recorded.RowCount(); ++row) {
    std::erase(names, recorded.At(row, 0).AsString());
  }
  return names;
}

void RunNamingTheUpdate(Transaction& transaction, const SchemaUpdate& update, const std::string& sql) {
  try {
    transaction.Execute(sql);
  } catch (const DbError& e) {
    throw DbError("Atualização " + update.name + ": " + e.what(), e.SqlCode());
  }
}

// The definitions of the unrecorded updates that the database lacks, with the record table
// when it is missing, in one transaction.
void CreateMissingObjects(Connection& connection, const std::vector<const ReadUpdate*>& pending) {
  Transaction transaction(connection);
  if (!SchemaObjectExists(transaction, kRecordTable)) {
    transaction.Execute(
        "CREATE TABLE PDV_ATUALIZACAO (ATU_NOME VARCHAR(60) NOT NULL PRIMARY KEY, "
        "ATU_DTA_APLICACAO TIMESTAMP)");
  }
  for (const ReadUpdate* update : pending) {
    for (const UpdateStatement& statement : update->statements) {
      if (statement.creates && !SchemaObjectExists(transaction, *statement.creates))
        RunNamingTheUpdate(transaction, update->update, statement.sql);
    }
  }
  transaction.Commit();
}

// The data steps and the records, in one transaction; the record table is made readable by
// every account, so a till whose account may not alter the tables still knows it is current.
void RunDataStepsAndRecord(Connection& connection, const std::vector<const ReadUpdate*>& pending) {
  Transaction transaction(connection);
  if (transaction
          .Execute("SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = ? AND RDB$USER = 'PUBLIC' AND "
                   "RDB$PRIVILEGE = 'S'",
                   {kRecordTable.name})
          .Empty()) {
    transaction.Execute("GRANT SELECT ON PDV_ATUALIZACAO TO PUBLIC");
  }
  for (const ReadUpdate* update : pending) {
    for (const UpdateStatement& statement : update->statements) {
      if (!statement.creates) RunNamingTheUpdate(transaction, update->update, statement.sql);
    }
    transaction.Execute("INSERT INTO PDV_ATUALIZACAO (ATU_NOME, ATU_DTA_APLICACAO) VALUES (?, CURRENT_TIMESTAMP)",
                        {update->update.name});
  }
  transaction.Commit();
}

std::vector<std::string> ApplyOnce(const ConnectionParams& params, const std::vector<ReadUpdate>& updates) {
  Connection connection;
  connection.Open(params);
  std::vector<std::string> names;
  for (const ReadUpdate& update : updates) names.push_back(update.update.name);
  names = Unrecorded(connection, std::move(names));
  if (names.empty()) return names;
  std::vector<const ReadUpdate*> pending;
  for (const ReadUpdate& update : updates) {
    if (std::find(names.begin(), names.end(), update.update.name) != names.end()) pending.push_back(&update);
  }
  CreateMissingObjects(connection, pending);
  RunDataStepsAndRecord(connection, pending);
  return names;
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
  std::vector<std::string> names;
  for (const SchemaUpdate& update : updates) names.push_back(update.name);
  return Unrecorded(connection, std::move(names));
}

std::vector<std::string> UpdatesNotInPlace(Connection& connection, const std::vector<SchemaUpdate>& updates) {
  const std::vector<std::string> unrecorded = UnrecordedUpdates(connection, updates);
  std::vector<std::string> names;
  Transaction transaction(connection);
  for (const ReadUpdate& update : ReadUpdates(updates)) {
    if (std::find(unrecorded.begin(), unrecorded.end(), update.update.name) == unrecorded.end()) continue;
    for (const UpdateStatement& statement : update.statements) {
      if (statement.creates && !SchemaObjectExists(transaction, *statement.creates)) {
        names.push_back(update.update.name);
        break;
      }
    }
  }
  return names;
}

std::vector<std::string> ApplySchemaUpdates(const ConnectionParams& params, const std::vector<SchemaUpdate>& updates) {
  // Every script is read before the database is touched: one the updater cannot follow
  // changes nothing.
  const std::vector<ReadUpdate> read = ReadUpdates(updates);
  for (int round = 1;; ++round) {
    try {
      return ApplyOnce(params, read);
    } catch (const DbError&) {
      if (round >= kRounds) throw;
      util::wait::Sleep(kPauseBetweenRounds * round);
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
