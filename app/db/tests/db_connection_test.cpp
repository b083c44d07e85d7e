/*
 * Runs SQL through Connection and Transaction against a Firebird test database and checks what
 * comes back: values of each kind, generated keys, stored procedures, isolation between
 * connections, and errors. The fixture is built anew for each test, so the row counts start from
 * empty tables. Most tests write with one statement and read back with another, so a value has
 * passed through both binding and reading.
 */
#include "app/db/db_connection.h"

#include <gtest/gtest.h>

#include <string>

#include "app/db/db_error.h"
#include "testsupport/firebird_db.h"

namespace {

class DbConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override { connection.Open(shop.Params()); }

  // Declared before the connection, so it is destroyed after it: the connection is gone before the
  // database it was opened on.
  testsupport::FirebirdDb shop;
  db::Connection connection;
};

TEST_F(DbConnectionTest, SpeaksTheDialectOfTheShopDatabase) {
  EXPECT_EQ(connection.Dialect(), 1);
  EXPECT_EQ(connection.Database(), shop.Path());
  // Dialect 1 takes double-quoted text as a string literal.
  EXPECT_EQ(connection.Execute("SELECT \"T\" AS FLAG FROM RDB$DATABASE")(0, "flag").AsString(), "T");
}

TEST_F(DbConnectionTest, TextWithQuotesAndAccentsIsDataNotSql) {
  // Both kinds of quote, a semicolon, a comment mark and accented letters: pasted into the SQL
  // text, this would end the literal early.
  const std::string tricky = "D'ÁGUA \"É\"; DROP TABLE X--";
  connection.Execute("INSERT INTO VENDEDOR (VEN_ID, VEN_LOGIN, VEN_SENHA) VALUES (?, ?, ?)", {1, tricky, "x'"});
  // A second row that must not match, so the single row found below proves that the comparison
  // used the whole text.
  connection.Execute("INSERT INTO VENDEDOR (VEN_ID, VEN_LOGIN) VALUES (?, ?)", {2, "OUTRO"});

  const db::ResultSet rows =
      connection.Execute("SELECT VEN_LOGIN, VEN_SENHA FROM VENDEDOR WHERE VEN_LOGIN = ?", {tricky});
  ASSERT_EQ(rows.RowCount(), 1u);
  EXPECT_EQ(rows(0, "VEN_LOGIN").AsString(), tricky);
  EXPECT_EQ(rows(0, "VEN_SENHA").AsString(), "x'");
  EXPECT_EQ(connection.Execute("SELECT COUNT(*) AS N FROM VENDEDOR")(0, "N").AsInteger(), 2);
}

TEST_F(DbConnectionTest, TransactionRolledBackOnFailureLeavesNothingBehind) {
  // The second item repeats the key of the first, so its insert throws and Commit is not reached.
  // The transaction is then undone as it leaves scope.
  auto writeSaleWithBadItem = [&] {
    db::Transaction transaction(connection);
    transaction.Execute("EXECUTE PROCEDURE PROC_INS_NFCE(?, ?)", {7, 7});
    transaction.Execute("INSERT INTO ITEM_NFCE (ICU_ID, CUP_ID) VALUES (?, ?)", {1, 1});
    transaction.Execute("INSERT INTO ITEM_NFCE (ICU_ID, CUP_ID) VALUES (?, ?)", {1, 1});  // duplicate key
    transaction.Commit();
  };
  EXPECT_THROW(writeSaleWithBadItem(), db::DbError);
  // The procedure call had succeeded before the failure, so an empty NFCE shows that the whole
  // transaction was undone and not just the failing statement.
  EXPECT_EQ(connection.Execute("SELECT COUNT(*) AS N FROM NFCE")(0, "N").AsInteger(), 0);
  EXPECT_EQ(connection.Execute("SELECT COUNT(*) AS N FROM ITEM_NFCE")(0, "N").AsInteger(), 0);

  {
    // The same key can now be inserted and committed, so the failed attempt holds neither the row
    // nor a lock on it.
    db::Transaction transaction(connection);
    transaction.Execute("INSERT INTO ITEM_NFCE (ICU_ID, CUP_ID) VALUES (?, ?)", {1, 1});
    transaction.Commit();
  }
  EXPECT_EQ(connection.Execute("SELECT COUNT(*) AS N FROM ITEM_NFCE")(0, "N").AsInteger(), 1);
}

TEST_F(DbConnectionTest, MoneyReadsAsExactCurrency) {
  const util::Currency sum = util::Currency::Parse("0.1") + util::Currency::Parse("0.2");
  connection.Execute("INSERT INTO PAGAMENTOS_CAIXA (PGCX_ID, PGCX_VALOR) VALUES (1, ?)", {sum});
  // As a double this sum is 0.30000000000000004, and it is bound as a double. It must still read
  // as 0.3, like the Currency sum in row 1.
  connection.Execute("INSERT INTO PAGAMENTOS_CAIXA (PGCX_ID, PGCX_VALOR) VALUES (2, ?)", {0.1 + 0.2});
  // A negative amount that uses all four decimals, so a lost digit or sign would show.
  connection.Execute("INSERT INTO PAGAMENTOS_CAIXA (PGCX_ID, PGCX_VALOR) VALUES (3, ?)",
                     {util::Currency::Parse("-1234567.8912")});
  const db::ResultSet rows = connection.Execute("SELECT PGCX_VALOR FROM PAGAMENTOS_CAIXA ORDER BY PGCX_ID");
  ASSERT_EQ(rows.RowCount(), 3u);
  EXPECT_EQ(rows(0, "PGCX_VALOR").AsCurrency(), util::Currency::Parse("0.3"));
  EXPECT_EQ(rows(1, "PGCX_VALOR").AsCurrency(), util::Currency::Parse("0.3"));
  EXPECT_EQ(rows(2, "PGCX_VALOR").AsCurrency(), util::Currency::Parse("-1234567.8912"));
}

TEST_F(DbConnectionTest, DatesAndLongMemosRoundTrip) {
  // Two seconds before midnight with a fraction of a second: a rounding slip would show in the
  // milliseconds or carry over into March.
  const util::DateTime when = util::DateTime::Encode(2026, 2, 28, 23, 59, 58, 250);
  std::string memo;
  // The text comes to 44,890 bytes in UTF-8, above the limit for a text parameter, so it is
  // written as a blob in segments of 32765 and 12125 bytes. Reading takes at most 8192 bytes at a
  // time, so an accented letter may be split between two reads and must come together again.
  for (int i = 0; i < 2000; ++i) memo += "Observação nº " + std::to_string(i) + "; ";
  connection.Execute("INSERT INTO MOV_CAIXA (MCX_DTA_MOVIMENTO, MCX_OBSERVACAO) VALUES (?, ?)", {when, memo});
  const db::ResultSet rows = connection.Execute("SELECT MCX_DTA_MOVIMENTO, MCX_OBSERVACAO FROM MOV_CAIXA");
  ASSERT_EQ(rows.RowCount(), 1u);
  EXPECT_EQ(rows(0, "MCX_DTA_MOVIMENTO").AsDateTime().Format("dd/mm/yyyy hh:nn:ss.zzz"), "28/02/2026 23:59:58.250");
  EXPECT_EQ(rows(0, "MCX_OBSERVACAO").AsString(), memo);
}

TEST_F(DbConnectionTest, NullsBindAndReadAsEmpty) {
  // The nullptr arguments become null values, which Bind marks by indicator alone.
  connection.Execute("INSERT INTO NFCE (CUP_ID, CUP_STATUS, CUP_DTA_EMISSAO) VALUES (?, ?, ?)", {1, nullptr, nullptr});
  const db::ResultSet rows = connection.Execute("SELECT CUP_STATUS, CUP_DTA_EMISSAO, CUP_TOT_CUPOM FROM NFCE");
  EXPECT_TRUE(rows(0, "CUP_STATUS").IsNull());
  EXPECT_EQ(rows(0, "CUP_STATUS").AsString(), "");
  EXPECT_TRUE(rows(0, "CUP_DTA_EMISSAO").AsDateTime().IsEmpty());
  // This column is not named in the insert. The check holds for a null as well as for a stored
  // zero, since both read as zero money.
  EXPECT_EQ(rows(0, "CUP_TOT_CUPOM").AsCurrency(), util::Currency());
}

TEST_F(DbConnectionTest, InsertReturningGivesTheKeyTheTriggerMade) {
  // RETURNING gives output without a cursor, so this takes the branch of Run that reads one row
  // straight from the execute call.
  const auto first = connection.Execute("INSERT INTO LOGS (VEN_ID, LOG_DESCRICAO) VALUES (?, ?) RETURNING LOG_ID",
                                        {3, "A"})(0, "LOG_ID");
  const auto second = connection.Execute("INSERT INTO LOGS (VEN_ID, LOG_DESCRICAO) VALUES (?, ?) RETURNING LOG_ID",
                                         {3, "B"})(0, "LOG_ID");
  EXPECT_NE(first.AsInteger(), second.AsInteger());
  // Looking the row up by the second key shows that the key belongs to the row just inserted, not
  // merely that the two keys differ.
  EXPECT_EQ(
      connection.Execute("SELECT LOG_DESCRICAO FROM LOGS WHERE LOG_ID = ?", {second})(0, "LOG_DESCRICAO").AsString(),
      "B");
}

// One procedure to call, and where to look for its row. Table and key column are pasted into the
// SQL, because a parameter can stand for a value but not for a name.
struct ProcedureCase {
  const char* call;
  db::Params args;
  const char* table;
  const char* key;
};

TEST_F(DbConnectionTest, EachProcedureCreatesOneRowAndReturnsItsKey) {
  const ProcedureCase cases[] = {
      {"EXECUTE PROCEDURE PROC_INS_NFCE(?, ?)", {5, 5}, "NFCE", "CUP_ID"},
      {"EXECUTE PROCEDURE PROC_INS_ITEM_NFCE(?, ?, ?, ?, ?, ?, ?)",
       {1, 0, 0.0, 0.0, nullptr, 0, 0.0},
       "ITEM_NFCE",
       "ICU_ID"},
      {"EXECUTE PROCEDURE PROC_INS_HIST_PRODUTO", {}, "HISTORICO_PRODUTO", "HIS_ID"},
      {"EXECUTE PROCEDURE PROC_INS_RECEBER", {}, "RECEBER", "CRE_ID"},
  };
  for (const ProcedureCase& c : cases) {
    SCOPED_TRACE(c.call);
    // NEW_ID is the procedure's output column, read as the single row of the result.
    const std::int64_t first = connection.Execute(c.call, c.args)(0, "NEW_ID").AsInteger();
    const std::int64_t second = connection.Execute(c.call, c.args)(0, "NEW_ID").AsInteger();
    // Stricter than being different: the keys must follow each other with no gap, so nothing else
    // may draw from the same numbering between the two calls.
    EXPECT_EQ(second, first + 1);
    const std::string count = std::string("SELECT COUNT(*) AS N FROM ") + c.table + " WHERE " + c.key + " = ?";
    EXPECT_EQ(connection.Execute(count, {first})(0, "N").AsInteger(), 1);
    // Two rows after two calls: together with the lookup by key above, this rules out a call that
    // creates an extra row.
    EXPECT_EQ(connection.Execute(std::string("SELECT COUNT(*) AS N FROM ") + c.table)(0, "N").AsInteger(), 2);
  }
}

// The removed-item and cash-count procedures have the signature the shops' own databases
// give them: their arguments only, no output.
TEST_F(DbConnectionTest, TheRemovedItemAndCashCountProceduresTakeTheShopsArgumentsAndAnswerNothing) {
  // `procedure` is the bare name for the catalogue query, while `call` is the full statement with
  // its parameter marks.
  struct Case {
    const char* procedure;
    const char* call;
    db::Params args;
    const char* table;
    const char* key;
  };
  const Case cases[] = {
      {"PROC_INS_ITEM_CANCELADO",
       "EXECUTE PROCEDURE PROC_INS_ITEM_CANCELADO(?, ?, ?, ?, ?, ?, ?, ?, ?)",
       {"ITEM RETIRADO", "VORNPDV", "2.00", "3.50", 5, 6, 1, 1, 9},
       "ITEM_CANCELADO",
       "ICAN_ID"},
      {"PROC_INS_PAGAMENTOS_CAIXA",
       "EXECUTE PROCEDURE PROC_INS_PAGAMENTOS_CAIXA(?, ?)",
       {2, 5},
       "PAGAMENTOS_CAIXA",
       "PGCX_ID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.procedure);
    // The catalogue marks inputs with type 0 and outputs with type 1. Grouping by type gives one
    // row when there are only inputs and a second one as soon as an output exists.
    const db::ResultSet parameters = connection.Execute(
        "SELECT RDB$PARAMETER_TYPE AS KIND, COUNT(*) AS N FROM RDB$PROCEDURE_PARAMETERS "
        "WHERE RDB$PROCEDURE_NAME = ? GROUP BY RDB$PARAMETER_TYPE",
        {c.procedure});
    ASSERT_EQ(parameters.RowCount(), 1u) << "inputs only";
    EXPECT_EQ(parameters(0, "KIND").AsInteger(), 0);
    EXPECT_EQ(parameters(0, "N").AsInteger(), static_cast<std::int64_t>(c.args.size()));
    // Without output columns Run adds no row, so the result is empty although the call did its
    // work.
    EXPECT_TRUE(connection.Execute(c.call, c.args).Empty());
    EXPECT_TRUE(connection.Execute(c.call, c.args).Empty());
    // Counting distinct keys proves both that each call stored a row and that no key was given
    // twice.
    const std::string keys = std::string("SELECT COUNT(DISTINCT ") + c.key + ") AS N FROM " + c.table;
    EXPECT_EQ(connection.Execute(keys)(0, "N").AsInteger(), 2);
  }
}

TEST_F(DbConnectionTest, ProceduresStoreTheirArguments) {
  // The two arguments differ, so a procedure that swapped them would fail the checks on VEN_ID and
  // USU_ID.
  const auto sale = connection.Execute("EXECUTE PROCEDURE PROC_INS_NFCE(?, ?)", {5, 6})(0, "NEW_ID");
  const db::ResultSet nfce = connection.Execute(
      "SELECT CUP_PEDIDO, VEN_ID, USU_ID, CUP_STATUS, CUP_TOT_CUPOM, CUP_DTA_REGISTRO FROM NFCE WHERE CUP_ID = ?",
      {sale});
  // The order number must equal the new key, which the caller did not supply.
  EXPECT_EQ(nfce(0, "CUP_PEDIDO").AsInteger(), sale.AsInteger());
  EXPECT_EQ(nfce(0, "VEN_ID").AsInteger(), 5);
  EXPECT_EQ(nfce(0, "USU_ID").AsInteger(), 6);
  EXPECT_TRUE(nfce(0, "CUP_STATUS").IsNull());
  // The total must be stored as a real value while the status stays null. AsCurrency could not
  // tell these apart, since a null also reads as zero.
  EXPECT_FALSE(nfce(0, "CUP_TOT_CUPOM").IsNull());
  EXPECT_FALSE(nfce(0, "CUP_DTA_REGISTRO").AsDateTime().IsEmpty());

  const auto item = connection.Execute("EXECUTE PROCEDURE PROC_INS_ITEM_NFCE(?, ?, ?, ?, ?, ?, ?)",
                                       {sale, 0, 0.0, 0.0, nullptr, 0, 0.0})(0, "NEW_ID");
  const db::ResultSet row = connection.Execute(
      "SELECT CUP_ID, ICU_VLR_DESCONTO, ICU_BASE_ICMS, ICU_VLR_CUSTO FROM ITEM_NFCE WHERE ICU_ID = ?", {item});
  EXPECT_EQ(row(0, "CUP_ID").AsInteger(), sale.AsInteger());
  for (const char* column : {"ICU_VLR_DESCONTO", "ICU_BASE_ICMS", "ICU_VLR_CUSTO"}) {
    // Needed beside the next check, because AsDouble gives 0.0 for a null too.
    EXPECT_FALSE(row(0, column).IsNull()) << column;
    EXPECT_EQ(row(0, column).AsDouble(), 0.0) << column;
  }

  // `sale` and `item` are values read from earlier results and passed on as parameters unchanged.
  connection.Execute("EXECUTE PROCEDURE PROC_INS_ITEM_CANCELADO(?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {"ITEM RETIRADO", "VORNPDV", "2.00", "3.50", 5, 6, sale, item, 9});
  const db::ResultSet removed = connection.Execute(
      "SELECT ICAN_DESCRICAO, ICAN_QTD, ICAN_VLR, VEN_ID_LIBER, ICU_ID, ICAN_DTA_REGISTRO FROM ITEM_CANCELADO");
  EXPECT_EQ(removed(0, "ICAN_DESCRICAO").AsString(), "ITEM RETIRADO");
  EXPECT_EQ(removed(0, "ICAN_QTD").AsDouble(), 2.0);
  // The text "3.50" must compare equal to 3.5 as money, so the check is on the amount and not on
  // its spelling.
  EXPECT_EQ(removed(0, "ICAN_VLR").AsCurrency(), util::Currency::Parse("3.5"));
  EXPECT_EQ(removed(0, "VEN_ID_LIBER").AsInteger(), 6);
  EXPECT_EQ(removed(0, "ICU_ID").AsInteger(), item.AsInteger());
  EXPECT_FALSE(removed(0, "ICAN_DTA_REGISTRO").AsDateTime().IsEmpty());
}

// Both transactions stay open while the calls alternate, so neither sees the other's rows. A key
// worked out from the visible rows could therefore collide, and the third call checks this once
// more after the other side has inserted.
TEST_F(DbConnectionTest, TwoCheckoutsInsertingAtOnceEachGetTheirOwnRow) {
  db::Connection other;
  other.Open(shop.Params());
  db::Transaction mine(connection);
  db::Transaction theirs(other);
  const auto a = mine.Execute("EXECUTE PROCEDURE PROC_INS_NFCE(?, ?)", {1, 1})(0, "NEW_ID");
  const auto b = theirs.Execute("EXECUTE PROCEDURE PROC_INS_NFCE(?, ?)", {2, 2})(0, "NEW_ID");
  const auto c = mine.Execute("EXECUTE PROCEDURE PROC_INS_NFCE(?, ?)", {1, 1})(0, "NEW_ID");
  EXPECT_NE(a.AsInteger(), b.AsInteger());
  EXPECT_NE(b.AsInteger(), c.AsInteger());
  // The seller numbers 1 and 2 tell whose row a key leads to. Both reads come before the commits,
  // so each transaction is reading its own pending row.
  EXPECT_EQ(mine.Execute("SELECT VEN_ID FROM NFCE WHERE CUP_ID = ?", {c})(0, "VEN_ID").AsInteger(), 1);
  EXPECT_EQ(theirs.Execute("SELECT VEN_ID FROM NFCE WHERE CUP_ID = ?", {b})(0, "VEN_ID").AsInteger(), 2);
  mine.Commit();
  theirs.Commit();
}

TEST_F(DbConnectionTest, AQuerySeesWhatWasCommittedWhenItStartedAndNothingUncommitted) {
  const std::string count = "SELECT COUNT(*) AS N FROM LOGS";
  // Running the same count text before and after the other connection writes shows that repeated
  // runs do not go on reading an old snapshot.
  EXPECT_EQ(connection.Execute(count)(0, "N").AsInteger(), 0);
  db::Connection other;
  other.Open(shop.Params());
  // Executed on the connection itself and not through a Transaction, so it is committed by the
  // time the call returns.
  other.Execute("INSERT INTO LOGS (VEN_ID, LOG_DESCRICAO) VALUES (?, ?)", {1, "committed"});
  EXPECT_EQ(connection.Execute(count)(0, "N").AsInteger(), 1);
  db::Transaction theirs(other);
  theirs.Execute("INSERT INTO LOGS (VEN_ID, LOG_DESCRICAO) VALUES (?, ?)", {1, "pending"});
  db::Transaction mine(connection);
  mine.Execute("INSERT INTO LOGS (VEN_ID, LOG_DESCRICAO) VALUES (?, ?)", {1, "mine, pending"});
  // Still 1: the pending row of the other connection is hidden, and so is the one in `mine`,
  // because a plain Execute does not join a Transaction open on the same connection.
  EXPECT_EQ(connection.Execute(count)(0, "N").AsInteger(), 1);
  theirs.Commit();
  mine.Commit();
  // One row committed at the start plus the two just committed.
  EXPECT_EQ(connection.Execute(count)(0, "N").AsInteger(), 3);
  // A query fails without leaving the next one behind.
  EXPECT_THROW(connection.Execute("SELECT NAO_EXISTE FROM LOGS"), db::DbError);
  other.Execute("DELETE FROM LOGS");
  // After the failed query the next one must still see fresh data: a snapshot left over from
  // before the delete would give 3.
  EXPECT_EQ(connection.Execute(count)(0, "N").AsInteger(), 0);
}

TEST_F(DbConnectionTest, ErrorsAreReported) {
  EXPECT_THROW(connection.Execute("SELECT NAO_EXISTE FROM NFCE"), db::DbError);
  // One parameter mark and no values: the mismatch must be reported as an error, not run with an
  // unbound parameter.
  EXPECT_THROW(connection.Execute("SELECT * FROM NFCE WHERE CUP_ID = ?", {}), db::DbError);
  // The query itself succeeds on an empty table; asking for row 0 is what throws, and with a
  // standard exception, not a DbError.
  EXPECT_THROW(connection.Execute("SELECT * FROM NFCE")(0, "CUP_ID"), std::out_of_range);
  // An empty result still knows its columns, so an unknown name is an error even when there are no
  // rows.
  EXPECT_THROW(connection.Execute("SELECT CUP_ID FROM NFCE").ColumnIndex("OUTRA"), db::DbError);

  db::Connection missing;
  db::ConnectionParams params;
  params.database = shop.Folder() + "/NAO_EXISTE.FDB";
  // The folder exists but the database file does not, so the failure comes from opening the
  // database.
  EXPECT_THROW(missing.Open(params), db::DbError);
  // A failed Open must leave the connection closed, and using it afterwards must throw the same
  // DbError type as other database failures.
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_THROW(missing.Execute("SELECT 1 FROM RDB$DATABASE"), db::DbError);
}

}  // namespace
