/*
 * Checks how a script's text is cut into statements and how the statements then run against real
 * Firebird databases. The splitting cases need no database; the others either use a ready shop
 * database or create one in a temporary directory from a small script written on the spot.
 * Together they cover what a failing statement leaves behind, that an existing file is not
 * replaced, and the settings and demo rows a new database ends up with.
 */
#include "app/db/db_script_runner.h"

#include <gtest/gtest.h>

#include "app/db/db_error.h"
#include "testsupport/firebird_db.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"

namespace {

using Statements = std::vector<std::string>;

// The file name is fixed, so a directory holds one script at a time, and the path is good only as
// long as the directory exists.
std::string WriteScript(const testsupport::TempDir& dir, const std::string& text) {
  const std::string path = dir.File("script.sql");
  util::WriteFileAtomic(path, text);
  return path;
}

// Only names the file and does not create it, as the tests rely on the path being free.
db::ConnectionParams NewDatabaseIn(const testsupport::TempDir& dir) {
  db::ConnectionParams params;
  params.database = dir.File("NEW.FDB");
  return params;
}

TEST(SplitScript, SplitsOnTheCurrentTerminatorOnly) {
  struct Case {
    const char* script;
    Statements expected;
  };
  // Semicolons inside quotes, comments or a SET TERM block do not split. SET and COMMIT lines and
  // blank statements are dropped, and a last statement without a terminator still counts.
  const Case cases[] = {
      {"CREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1);",
       {"CREATE TABLE A (X INTEGER)", "INSERT INTO A VALUES (1)"}},
      {"INSERT INTO T VALUES ('a;b', \"c;d\");", {"INSERT INTO T VALUES ('a;b', \"c;d\")"}},
      {"INSERT INTO T VALUES ('it''s;');", {"INSERT INTO T VALUES ('it''s;')"}},
      {"-- a comment; with terminator\nSELECT 1 FROM X; /* block; */ SELECT 2 FROM X;",
       {"SELECT 1 FROM X", "SELECT 2 FROM X"}},
      {"SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN X = 1; Y = 2; END^\nSET TERM ; ^\nSELECT 1 FROM X;",
       {"CREATE PROCEDURE P AS BEGIN X = 1; Y = 2; END", "SELECT 1 FROM X"}},
      {"set sql dialect 1;\nSET NAMES UTF8;\nCOMMIT;\ncommit work;\nSET AUTODDL ON;\nSELECT 1 FROM X",
       {"SELECT 1 FROM X"}},
      {"  ;\n;", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(db::SplitScript(c.script), c.expected);
  }
}

TEST(ScriptRunner, BuildsTheShopSchemaAndNamesAFailingStatement) {
  testsupport::FirebirdDb shop;
  db::Connection connection;
  connection.Open(shop.Params());
  const db::ResultSet tables = connection.Execute("SELECT COUNT(*) AS N FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0");
  EXPECT_GE(tables(0, "N").AsInteger(), 28);
  EXPECT_EQ(connection.Execute("SELECT COUNT(*) AS N FROM RDB$PROCEDURES")(0, "N").AsInteger(), 6);

  try {
    // The second statement fails because NFCE already exists. Commands are counted from 1, and OK1
    // from the first one remains usable afterwards.
    db::RunScript(connection, "CREATE TABLE OK1 (X INTEGER);\nCREATE TABLE NFCE (X INTEGER);", "extra.sql");
    FAIL() << "the duplicate table must fail";
  } catch (const db::DbError& e) {
    EXPECT_NE(std::string(e.what()).find("Falha no script extra.sql, comando 2"), std::string::npos) << e.what();
  }
  EXPECT_NO_THROW(connection.Execute("SELECT X FROM OK1"));
}

TEST(ScriptRunner, CreatingADatabaseNeverOverwritesOneAndCleansUpAfterAFailure) {
  testsupport::TempDir dir;
  const std::string badScript = WriteScript(dir, "CREATE TABLE A (X INTEGER);\nCREATE TABLE A (X INTEGER);\n");
  const db::ConnectionParams params = NewDatabaseIn(dir);
  EXPECT_THROW(db::CreateDatabaseFromScripts(params, {badScript}), db::DbError);
  // The first CREATE TABLE succeeded, so a file had been made by then; it must be gone after the
  // failure.
  EXPECT_FALSE(util::FileExists(params.database));

  testsupport::FirebirdDb shop;
  // Here the target already exists. The call must fail without the clean-up removing the shop's
  // database, which is why NFCE is queried next.
  EXPECT_THROW(db::CreateDatabaseFromScripts(shop.Params(), {badScript}), db::DbError);
  db::Connection connection;
  connection.Open(shop.Params());
  EXPECT_NO_THROW(connection.Execute("SELECT COUNT(*) FROM NFCE"));
  EXPECT_EQ(connection.Execute("SELECT MON$FORCED_WRITES AS FW FROM MON$DATABASE")(0, "FW").AsInteger(), 0);
}

// The test databases above have forced writes off, while one created with the default arguments
// must report 1, so that committed sales reach the disk.
TEST(ScriptRunner, AShopDatabaseKeepsForcedWritesOn) {
  testsupport::TempDir dir;
  const db::ConnectionParams params = NewDatabaseIn(dir);
  db::CreateDatabaseFromScripts(params, {WriteScript(dir, "CREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1);\n")});
  db::Connection connection;
  connection.Open(params);
  EXPECT_EQ(connection.Dialect(), 1);
  EXPECT_EQ(connection.Execute("SELECT MON$FORCED_WRITES AS FW FROM MON$DATABASE")(0, "FW").AsInteger(), 1);
  EXPECT_EQ(connection.Execute("SELECT X FROM A")(0, "X").AsInteger(), 1);
}

TEST(ScriptRunner, DemoDataLoadsWithOneSupervisorAndHundredsOfProducts) {
  testsupport::FirebirdDb shop({testsupport::FirebirdDb::DemoScript()});
  db::Connection connection;
  connection.Open(shop.Params());
  EXPECT_GE(connection.Execute("SELECT COUNT(*) AS N FROM PRODUTO WHERE PRO_COD_BARRAS > 0")(0, "N").AsInteger(), 200);
  // Counts products whose NCM_ID has no row in NCM; one orphan is enough to fail.
  EXPECT_EQ(connection
                .Execute("SELECT COUNT(*) AS N FROM PRODUTO P WHERE NOT EXISTS "
                         "(SELECT 1 FROM NCM N WHERE N.NCM_ID = P.NCM_ID)")(0, "N")
                .AsInteger(),
            0);
  EXPECT_EQ(connection.Execute("SELECT COUNT(*) AS N FROM CONFIGURACAO_2")(0, "N").AsInteger(), 1);
  EXPECT_EQ(connection.Execute("SELECT COUNT(*) AS N FROM CONFIGURACAO_EMPRESA")(0, "N").AsInteger(), 1);
  EXPECT_EQ(connection
                .Execute("SELECT COUNT(*) AS N FROM COLABORADOR C JOIN CLIENTE L ON L.COL_ID = C.COL_ID "
                         "WHERE C.COL_NOME = 'CONSUMIDOR' AND C.COL_ID_CONTROLE = L.CLI_ID")(0, "N")
                .AsInteger(),
            1);
  EXPECT_GE(connection.Execute("SELECT COUNT(*) AS N FROM PAGAMENTOS")(0, "N").AsInteger(), 3);
  EXPECT_EQ(connection
                .Execute("SELECT COUNT(DISTINCT VEN_ID) AS N FROM PERMISSAO_OPERACAO "
                         "WHERE PER_OP_EDITAR_NIVEL = 'GERAL'")(0, "N")
                .AsInteger(),
            1);
  // New products continue after the demo rows.
  const auto next = connection.Execute("SELECT GEN_ID(GEN_PRODUTO_ID, 1) AS ID FROM RDB$DATABASE")(0, "ID");
  // GEN_ID has already advanced the generator, and the value it gave must lie above the highest
  // demo key, or a new product would collide with an existing one.
  EXPECT_GT(next.AsInteger(), connection.Execute("SELECT MAX(PRO_ID) AS M FROM PRODUTO")(0, "M").AsInteger());
}

}  // namespace
