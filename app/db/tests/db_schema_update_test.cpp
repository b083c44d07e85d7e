// The checkout's updates of the shop's tables: what each statement of an update creates, and
// their application to real databases: one made by the previous release's scripts, one with
// the shop's tables alone, one updated by hand, and updates that fail half way; another
// updater's uncommitted object or record is waited for and told apart from a duplicate key of
// the shop's own; tries behind a held table make nothing and leave the engine's own tables
// clean, and a database whose engine tables keep what an interrupted change left is told so.
#include "app/db/db_schema_update.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/db/db_error.h"
#include "app/db/db_schema_object.h"
#include "app/db/db_script_runner.h"
#include "testsupport/firebird_db.h"
#include "testsupport/temp_dir.h"

namespace {

using db::SchemaObject;
using db::SchemaObjectKind;
using testsupport::FirebirdDb;
using testsupport::ShopSchema;

// Whole lists are compared with this one, so both the names and their order count, and a new
// update script has to be added here in its place. Updates made up by a test are named 07_ and
// appended, which keeps the expected list equal to this one plus one name.
const std::vector<std::string> kCheckoutUpdates = {"04_sale_screen_indexes", "05_description_search",
                                                   "06_nfce_document_digest"};

// Unquoted names come back in upper case, as Firebird stores them, while quoted names keep their
// case and a doubled quote inside becomes one: "Resumo""X" is read as Resumo"X. An index or
// trigger is reported without its table, and a column with it, because a column name is unique
// only within its table.
TEST(UpdateStatement, EachDefinitionNamesTheOneObjectItCreatesAndDataStepsNone) {
  const struct {
    const char* sql;
    std::optional<SchemaObject> creates;
    // Rows for definitions leave this out, so they also check that a statement creating an object
    // reports no table written.
    std::string writes = {};
  } rows[] = {
      {"CREATE TABLE pdv_teste (a INTEGER)", SchemaObject{SchemaObjectKind::Table, "PDV_TESTE", {}}},
      {"ALTER TABLE nfce ADD cup_nfce_resumo VARCHAR(44)",
       SchemaObject{SchemaObjectKind::Column, "CUP_NFCE_RESUMO", "NFCE"}},
      {"alter table \"Nfce\"\n  add \"Resumo\"\"X\" NUMERIC(15, 2)",
       SchemaObject{SchemaObjectKind::Column, "Resumo\"X", "Nfce"}},
      {"CREATE INDEX IX_A ON PRODUTO COMPUTED BY (COALESCE(A, B))", SchemaObject{SchemaObjectKind::Index, "IX_A", {}}},
      {"CREATE UNIQUE DESCENDING INDEX ix_b ON nfce (cup_id)", SchemaObject{SchemaObjectKind::Index, "IX_B", {}}},
      {"CREATE TRIGGER PRODUTO_X FOR PRODUTO ACTIVE BEFORE INSERT AS BEGIN END",
       SchemaObject{SchemaObjectKind::Trigger, "PRODUTO_X", {}}},
      {"CREATE PROCEDURE proc_x AS BEGIN END", SchemaObject{SchemaObjectKind::Procedure, "PROC_X", {}}},
      {"CREATE GENERATOR gen_x", SchemaObject{SchemaObjectKind::Generator, "GEN_X", {}}},
      {"CREATE SEQUENCE gen_y", SchemaObject{SchemaObjectKind::Generator, "GEN_Y", {}}},
      {"UPDATE produto SET pro_descricao = pro_descricao", std::nullopt, "PRODUTO"},
      {"insert into pdv_teste values (1)", std::nullopt, "PDV_TESTE"},
      {"DELETE FROM \"Pdv\"", std::nullopt, "Pdv"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.sql);
    const db::UpdateStatement statement = db::ReadUpdateStatement(row.sql);
    // The text must come back unchanged, line breaks included, as the row with the quoted names
    // shows.
    EXPECT_EQ(statement.sql, row.sql);
    EXPECT_EQ(statement.creates, row.creates);
    EXPECT_EQ(statement.writes, row.writes);
  }
  // What the updater could neither find in the database nor run twice, nor make on its own.
  for (const char* refused :
       {"ALTER TABLE nfce ADD CONSTRAINT pk PRIMARY KEY (cup_id)", "ALTER TABLE nfce ADD a INTEGER, ADD b INTEGER",
        "ALTER TABLE nfce DROP cup_nota", "DROP TABLE nfce", "CREATE VIEW v AS SELECT 1 FROM rdb$database",
        "GRANT SELECT ON nfce TO PUBLIC", "CREATE OR ALTER TRIGGER t FOR nfce AS BEGIN END",
        "CREATE TABLE pdv_item (pro_id INTEGER REFERENCES produto (pro_id))"}) {
    SCOPED_TRACE(refused);
    EXPECT_THROW(db::ReadUpdateStatement(refused), db::DbError);
  }
}

// Reading every statement of the real scripts here catches an unsupported one before a database is
// involved, and the failing SQL is printed with the failure.
TEST(CheckoutSchemaUpdates, AreTheUpdateScriptsInNameOrderEveryStatementReadable) {
  std::vector<std::string> names;
  for (const db::SchemaUpdate& update : db::CheckoutSchemaUpdates()) {
    names.push_back(update.name);
    for (const std::string& sql : db::SplitScript(update.script)) EXPECT_NO_THROW(db::ReadUpdateStatement(sql)) << sql;
  }
  EXPECT_EQ(names, kCheckoutUpdates);
}

// Each test starts from a fresh database with the previous release's schema and demo rows. The
// helpers reach the database through params alone, so a test that points params at another
// database redirects all of them at once.
class SchemaUpdateTest : public ::testing::Test {
 protected:
  // Looking through a connection of its own shows what has been committed, not what some open
  // transaction still holds back.
  bool Has(const SchemaObject& object) {
    db::Connection connection;
    connection.Open(params);
    return db::SchemaObjectExists(connection, object);
  }
  // Every update's name with when it was applied, and the table formats the engine keeps:
  // what a run that changes nothing leaves as it found.
  std::string Schema() {
    db::Connection connection;
    connection.Open(params);
    std::string text;
    // Before the first successful run there may be no record table, and selecting from it would
    // fail; the text then holds the format count alone.
    if (Has(kRecordTable)) {
      const db::ResultSet records =
          connection.Execute("SELECT atu_nome, atu_dta_aplicacao FROM pdv_atualizacao ORDER BY atu_nome");
      for (std::size_t row = 0; row < records.RowCount(); ++row)
        text += records.At(row, 0).AsString() + " " + records.At(row, 1).AsString() + "\n";
    }
    // Firebird adds a row to rdb$formats when a table's layout changes, so a needless ALTER TABLE
    // shows up in this count even where the columns look the same afterwards.
    const db::ResultSet formats = connection.Execute("SELECT COUNT(*) FROM rdb$formats");
    return text + "formats " + formats.At(0, 0).AsString();
  }
  // The shop's own tables, columns, indexes and triggers: all but the record table's.
  std::vector<std::string> ShopObjects() {
    return testsupport::QueryColumn(
        params,
        "SELECT 'F ' || TRIM(rdb$relation_name) || '.' || TRIM(rdb$field_name) FROM rdb$relation_fields "
        "WHERE COALESCE(rdb$system_flag, 0) = 0 AND rdb$relation_name <> 'PDV_ATUALIZACAO' "
        "UNION ALL SELECT 'I ' || TRIM(rdb$index_name) FROM rdb$indices WHERE COALESCE(rdb$system_flag, 0) = 0 "
        "AND rdb$relation_name <> 'PDV_ATUALIZACAO' "
        "UNION ALL SELECT 'T ' || TRIM(rdb$trigger_name) FROM rdb$triggers WHERE COALESCE(rdb$system_flag, 0) = 0 "
        "ORDER BY 1");
  }
  // An empty text means that the engine tables keep nothing of an unfinished change.
  std::string Debris() { return testsupport::SchemaDebrisOf(params); }
  std::vector<std::string> Unrecorded() {
    db::Connection connection;
    connection.Open(params);
    return db::UnrecordedUpdates(connection, db::CheckoutSchemaUpdates());
  }
  // The product must exist, since the first row is read without asking whether there is one.
  std::string DescriptionSearch(int product) {
    db::Connection connection;
    connection.Open(params);
    return connection.Execute("SELECT pro_descricao_busca FROM produto WHERE pro_id = ?", {product})
        .At(0, 0)
        .AsString();
  }

  const SchemaObject kRecordTable{SchemaObjectKind::Table, "PDV_ATUALIZACAO", {}};
  const SchemaObject kDigest{SchemaObjectKind::Column, "CUP_NFCE_RESUMO", "NFCE"};
  FirebirdDb previous{{FirebirdDb::PreviousReleaseDemoScript()}, ShopSchema::PreviousRelease};
  // Members are initialised in the order they are declared, so this must stay below the database
  // it takes its parameters from.
  db::ConnectionParams params = previous.Params();
};

// The missing digest column is asserted first, so finding it later proves that the run made it.
// The first run returns the names of all three updates and the second returns none.
TEST_F(SchemaUpdateTest, APreviousReleaseDatabaseGetsWhatItLacksOnceAndRecordsEveryUpdate) {
  ASSERT_FALSE(Has(kDigest));
  EXPECT_EQ(Unrecorded(), kCheckoutUpdates);
  EXPECT_EQ(db::ApplySchemaUpdates(params, db::CheckoutSchemaUpdates()), kCheckoutUpdates);
  EXPECT_TRUE(Has(kDigest));
  EXPECT_TRUE(Unrecorded().empty());
  // The snapshot includes the time each update was applied, so a second run that rewrote a record
  // would be noticed even if the names stayed the same.
  const std::string updated = Schema();
  EXPECT_TRUE(db::ApplySchemaUpdates(params, db::CheckoutSchemaUpdates()).empty());
  EXPECT_EQ(Schema(), updated) << "a second run changes nothing";
}

// This database is built from the scripts in the SQL folder plus the demo rows, without the
// previous release's additions. Every object checked at the end must therefore come from the
// updates.
TEST_F(SchemaUpdateTest, TheShopsOwnTablesGetEveryUpdateAndTheirProductsTheFoldedDescriptions) {
  testsupport::TempDir folder;
  // Pointing params at the new file makes Has and DescriptionSearch look there instead of at the
  // fixture's own database.
  params.database = folder.File("LOJA.FDB");
  std::vector<std::string> scripts = db::ScriptsInFolder(FirebirdDb::SqlFolder());
  scripts.push_back(FirebirdDb::DemoScript());
  db::CreateDatabaseFromScripts(params, scripts, false);
  ASSERT_FALSE(Has({SchemaObjectKind::Column, "PRO_DESCRICAO_BUSCA", "PRODUTO"}));
  EXPECT_EQ(db::ApplySchemaUpdates(params, db::CheckoutSchemaUpdates()), kCheckoutUpdates);
  for (const char* index : {"IX_TABELA_PROMOCAO_PRO", "IX_COLABORADOR_NOME", "IX_PRODUTO_DESCRICAO_BUSCA"}) {
    EXPECT_TRUE(Has({SchemaObjectKind::Index, index, {}})) << index;
  }
  EXPECT_TRUE(Has({SchemaObjectKind::Trigger, "PRODUTO_DESCRICAO_BUSCA", {}}));
  EXPECT_TRUE(Has(kDigest));
  // Product 19 was loaded before the trigger existed, so its folded copy can only come from the
  // update's own data step.
  EXPECT_EQ(DescriptionSearch(19), "FEIJAO CARIOCA BOA VISTA 500G") << "a product written before the update";
  EXPECT_EQ(DescriptionSearch(1), "") << "a description without accents keeps no copy";
}

// Two questions are kept apart here: UpdatesNotInPlace goes by the objects found in the database,
// Unrecorded by the record table. Adding the column by hand empties the first list, yet the run
// still returns all three names because none had been recorded.
TEST_F(SchemaUpdateTest, AnUpdateAppliedByHandIsCompletedAndRecorded) {
  {
    db::Connection connection;
    connection.Open(params);
    EXPECT_EQ(db::UpdatesNotInPlace(connection, db::CheckoutSchemaUpdates()),
              std::vector<std::string>{"06_nfce_document_digest"})
        << "the previous release has the objects of the others";
    connection.Execute("ALTER TABLE NFCE ADD CUP_NFCE_RESUMO VARCHAR(44)");
    EXPECT_TRUE(db::UpdatesNotInPlace(connection, db::CheckoutSchemaUpdates()).empty());
  }
  EXPECT_EQ(db::ApplySchemaUpdates(params, db::CheckoutSchemaUpdates()), kCheckoutUpdates);
  EXPECT_TRUE(Unrecorded().empty());
}

// The added update has one good statement and one that names a table that does not exist. The test
// follows what stays behind after the failure and shows that a corrected script can be applied on
// top of it.
TEST_F(SchemaUpdateTest, AFailingDefinitionRecordsNothingLeavesTheEngineTablesCleanAndTheNextRunCompletes) {
  std::vector<db::SchemaUpdate> updates = db::CheckoutSchemaUpdates();
  updates.push_back({"07_falha", "ALTER TABLE NFCE ADD CUP_TESTE INTEGER;\nCREATE INDEX IX_TESTE ON SEM_TABELA (A);"});
  try {
    db::ApplySchemaUpdates(params, updates);
    FAIL() << "applied";
  } catch (const db::DbError& e) {
    EXPECT_NE(std::string(e.what()).find("Atualização 07_falha"), std::string::npos) << e.what();
  }
  // The new table and the new columns, which meet no table in use, were made first.
  EXPECT_TRUE(Has(kRecordTable));
  // The column outlives the failure of its update, so a later run has to find it and pass over its
  // ALTER TABLE.
  EXPECT_TRUE(Has({SchemaObjectKind::Column, "CUP_TESTE", "NFCE"}));
  EXPECT_FALSE(Has({SchemaObjectKind::Index, "IX_TESTE", {}}));
  // The three shipped updates had no failing statement, yet they are not recorded either: one
  // failing definition keeps the whole run out of the record table.
  EXPECT_EQ(Unrecorded(), kCheckoutUpdates);
  EXPECT_EQ(Debris(), "");

  // The ALTER TABLE is repeated on purpose. Executed again it would fail on the duplicate column,
  // so success here shows that the updater skips objects already in place.
  updates.back().script = "ALTER TABLE NFCE ADD CUP_TESTE INTEGER;\nCREATE INDEX IX_TESTE ON NFCE (CUP_TESTE);";
  std::vector<std::string> all = kCheckoutUpdates;
  all.push_back("07_falha");
  EXPECT_EQ(db::ApplySchemaUpdates(params, updates), all);
  EXPECT_TRUE(Has({SchemaObjectKind::Index, "IX_TESTE", {}}));
  EXPECT_EQ(Debris(), "");
}

// Same course as with a failing definition, but the error comes from a statement that creates
// nothing. The second run must complete whether or not the first one left the new column behind.
TEST_F(SchemaUpdateTest, AFailingDataStepRecordsNothingAndTheNextRunCompletesTheUpdate) {
  std::vector<db::SchemaUpdate> updates = db::CheckoutSchemaUpdates();
  updates.push_back({"07_dados", "ALTER TABLE NFCE ADD CUP_TESTE INTEGER;\nUPDATE SEM_TABELA SET A = 1;"});
  EXPECT_THROW(db::ApplySchemaUpdates(params, updates), db::DbError);
  EXPECT_EQ(Unrecorded(), kCheckoutUpdates) << "nothing recorded";
  updates.back().script = "ALTER TABLE NFCE ADD CUP_TESTE INTEGER;\nUPDATE NFCE SET CUP_TESTE = 1;";
  std::vector<std::string> all = kCheckoutUpdates;
  all.push_back("07_dados");
  EXPECT_EQ(db::ApplySchemaUpdates(params, updates), all);
  EXPECT_TRUE(Has({SchemaObjectKind::Column, "CUP_TESTE", "NFCE"}));
}

// The open product form keeps its hold on PRODUTO through both rows. The error must carry the
// cause Held and the table's name, so that the caller can tell which table to free.
TEST_F(SchemaUpdateTest, WhatAnotherProgramHoldsNamesItsTableAndLeavesTheUpdateUnrecorded) {
  const struct {
    const char* held;
    const char* script;
  } rows[] = {
      {"the table of a new index", "CREATE INDEX IX_TESTE ON PRODUTO (PRO_DESCRICAO);"},
      {"a row a data step changes", "UPDATE PRODUTO SET PRO_DESCRICAO = PRO_DESCRICAO WHERE PRO_ID = 1;"},
  };
  testsupport::OpenProductForm backOffice(params);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.held);
    std::vector<db::SchemaUpdate> updates = db::CheckoutSchemaUpdates();
    updates.push_back({"07_teste", row.script});
    try {
      db::ApplySchemaUpdates(params, updates);
      FAIL() << "applied";
    } catch (const db::DbError& e) {
      EXPECT_EQ(e.Cause(), db::DbCause::Held) << e.what();
      EXPECT_EQ(e.Table(), "PRODUTO") << e.what();
    }
    EXPECT_FALSE(Has({SchemaObjectKind::Index, "IX_TESTE", {}}));
    EXPECT_EQ(Unrecorded(), kCheckoutUpdates) << "nothing recorded";
  }
}

// Each row runs the updater against a change that another connection has written but not
// committed, and expects the cause and the table whose key collided. For objects that is a system
// table: a column being added elsewhere collides in RDB$RELATION_FIELDS, an index in RDB$INDICES.
// The last row has no other updater, and its two rows with A = 1 must be told as Duplicate.
TEST_F(SchemaUpdateTest, AnotherUpdaterAtWorkIsWaitedForAndAShopsOwnDuplicateIsAFailure) {
  const std::string kRecordTableSql =
      "CREATE TABLE PDV_ATUALIZACAO (ATU_NOME VARCHAR(60) NOT NULL PRIMARY KEY, ATU_DTA_APLICACAO TIMESTAMP)";
  const struct {
    const char* writing;
    ShopSchema schema;
    std::string before;  // made and committed first; may be empty
    std::string other;   // what another updater has written and not yet committed; empty for none
    std::string table;   // the table whose key was found taken
    db::DbCause cause;
    std::vector<db::SchemaUpdate> extra = {};
  } rows[] = {
      {"the record table",
       ShopSchema::PreviousRelease,
       {},
       kRecordTableSql,
       "RDB$RELATIONS",
       db::DbCause::AnotherUpdater},
      {"an update's record", ShopSchema::PreviousRelease, kRecordTableSql,
       "INSERT INTO PDV_ATUALIZACAO VALUES ('05_description_search', CURRENT_TIMESTAMP)", "PDV_ATUALIZACAO",
       db::DbCause::AnotherUpdater},
      {"a column",
       ShopSchema::PreviousRelease,
       {},
       "ALTER TABLE NFCE ADD CUP_NFCE_RESUMO VARCHAR(44)",
       "RDB$RELATION_FIELDS",
       db::DbCause::AnotherUpdater},
      {"an index",
       ShopSchema::BackOffice,
       {},
       "CREATE INDEX IX_COLABORADOR_NOME ON COLABORADOR (COL_NOME)",
       "RDB$INDICES",
       db::DbCause::AnotherUpdater},
      {"a trigger",
       ShopSchema::BackOffice,
       {},
       "CREATE TRIGGER PRODUTO_DESCRICAO_BUSCA FOR PRODUTO ACTIVE BEFORE INSERT POSITION 0 AS BEGIN END",
       "RDB$TRIGGERS",
       db::DbCause::AnotherUpdater},
      {"a shop's own key twice, no other updater",
       ShopSchema::PreviousRelease,
       {},
       {},
       "PDV_TESTE",
       db::DbCause::Duplicate,
       {{"07_duplicado",
         "CREATE TABLE PDV_TESTE (A INTEGER NOT NULL PRIMARY KEY);\n"
         "INSERT INTO PDV_TESTE SELECT 1 FROM RDB$DATABASE UNION ALL SELECT 1 FROM RDB$DATABASE;"}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.writing);
    // A new database for each row, because the rows need different schemas and a finished run
    // would leave its objects to the next one.
    const FirebirdDb database({}, row.schema);
    std::vector<db::SchemaUpdate> updates = db::CheckoutSchemaUpdates();
    updates.insert(updates.end(), row.extra.begin(), row.extra.end());
    db::Connection other;
    other.Open(database.Params());
    if (!row.before.empty()) other.Execute(row.before);
    std::optional<db::Transaction> otherRun;
    // The transaction is left open, so the change stays uncommitted while the updater runs.
    // Without a statement the optional stays empty, which later marks the row as having no other
    // updater.
    if (!row.other.empty()) otherRun.emplace(other).Execute(row.other);

    try {
      db::ApplySchemaUpdates(database.Params(), updates);
      FAIL() << "applied";
    } catch (const db::DbError& e) {
      EXPECT_EQ(e.Cause(), row.cause) << e.what();
      EXPECT_EQ(e.Table(), row.table) << e.what();
    }
    // With nobody else at work there is nothing to wait for, and another try would meet the same
    // duplicate again.
    if (!otherRun) continue;

    // Waited for, told, and applied once the other run gives up.
    std::vector<db::DbCause> told;
    // The callback ends the other run from inside the wait, so the next try can succeed well
    // before the minute is over. It may be called more than once, hence the check before rolling
    // back.
    const db::SchemaUpdateWait wait{std::chrono::minutes(1), [&](const db::DbError& failure) {
                                      told.push_back(failure.Cause());
                                      if (otherRun->IsActive()) otherRun->Rollback();
                                    }};
    EXPECT_EQ(db::ApplySchemaUpdates(database.Params(), updates, wait), kCheckoutUpdates);
    // Must stop the test when the list is empty, since the next line reads its first element.
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told[0], db::DbCause::AnotherUpdater);
  }
}

// The back office schema lacks the description index and trigger, so the updates have to change
// PRODUTO while the form holds it. Three runs in a row check that repeated failures do not pile up
// leftovers.
TEST_F(SchemaUpdateTest, TriesBehindAHeldTableLeaveTheEngineTablesCleanAndApplyOnceItIsFree) {
  const FirebirdDb backOfficeMade({FirebirdDb::DemoScript()}, ShopSchema::BackOffice);
  params = backOfficeMade.Params();
  testsupport::OpenProductForm backOffice(params);
  std::vector<db::DbCause> told;
  // This callback only notes the cause and frees nothing, so each run uses up its second and ends
  // with the error.
  const db::SchemaUpdateWait wait{std::chrono::seconds(1),
                                  [&](const db::DbError& failure) { told.push_back(failure.Cause()); }};
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 1));
    try {
      db::ApplySchemaUpdates(params, db::CheckoutSchemaUpdates(), wait);
      FAIL() << "applied";
    } catch (const db::DbError& e) {
      EXPECT_EQ(e.Cause(), db::DbCause::Held) << e.what();
      EXPECT_EQ(e.Table(), "PRODUTO") << e.what();
    }
    EXPECT_EQ(Debris(), "");
    EXPECT_EQ(Unrecorded(), kCheckoutUpdates);
    // What may meet the held table waits: the new table and the new columns are there.
    EXPECT_FALSE(Has({SchemaObjectKind::Index, "IX_PRODUTO_DESCRICAO_BUSCA", {}}));
    EXPECT_FALSE(Has({SchemaObjectKind::Trigger, "PRODUTO_DESCRICAO_BUSCA", {}}));
  }
  EXPECT_FALSE(told.empty());
  // Saving ends the form's hold on PRODUTO, and the same updates then go through without a wait.
  backOffice.Save();
  EXPECT_EQ(db::ApplySchemaUpdates(params, db::CheckoutSchemaUpdates()), kCheckoutUpdates);
  EXPECT_EQ(Debris(), "");
}

TEST_F(SchemaUpdateTest, EngineTablesKeepingWhatAnInterruptedChangeLeftAreToldSoAndNothingIsMade) {
  testsupport::LeaveSchemaDebris(params);
  const std::string debris = Debris();
  // An empty text would be found in any message, and the search for it further down would then
  // prove nothing.
  ASSERT_NE(debris, "") << "the fixture left nothing";
  EXPECT_NE(debris.find("formato 1 da tabela número "), std::string::npos) << debris;
  const std::vector<std::string> before = ShopObjects();
  try {
    db::ApplySchemaUpdates(params, db::CheckoutSchemaUpdates());
    FAIL() << "applied";
  } catch (const db::DbError& e) {
    EXPECT_EQ(e.Cause(), db::DbCause::SchemaDebris) << e.what();
    // The message must repeat the leftovers word for word and give both gbak commands, the backup
    // with this database's path and the restore from the copy.
    for (const std::string& part :
         std::vector<std::string>{"restos de uma alteração de tabelas que não terminou", debris,
                                  "gbak -b " + params.database + " copia.fbk", "gbak -c copia.fbk"}) {
      EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << part << "\n" << e.what();
    }
  }
  // Even the record table is missing, so the leftovers were detected before the run created
  // anything.
  EXPECT_FALSE(Has(kRecordTable));
  EXPECT_EQ(ShopObjects(), before);
  EXPECT_EQ(Debris(), debris);
}

// The DROP TABLE stands in the last update, yet the digest column of an earlier one is not made
// either. All statements must therefore be read before the first is executed; reading them one by
// one would leave the database half updated.
TEST_F(SchemaUpdateTest, AnUpdateTheUpdaterCannotFollowTouchesNothing) {
  std::vector<db::SchemaUpdate> updates = db::CheckoutSchemaUpdates();
  updates.push_back({"07_apaga", "DROP TABLE NFCE_NUMERO_LIVRE;"});
  EXPECT_THROW(db::ApplySchemaUpdates(params, updates), db::DbError);
  EXPECT_FALSE(Has(kRecordTable));
  EXPECT_FALSE(Has(kDigest));
}

}  // namespace
