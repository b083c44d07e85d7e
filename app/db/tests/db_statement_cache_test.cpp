// Statements prepared once per connection: a run of a kept statement gives what a run of
// a freshly prepared one gives, also after a failure half way through its rows, after a
// metadata change and on a connection opened again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/db/db_connection.h"
#include "app/db/db_error.h"
#include "testsupport/firebird_db.h"
#include "testsupport/thrown_message.h"

namespace {

// Every value of every row, as text, with the column names first.
std::vector<std::string> Flatten(const db::ResultSet& rows) {
  // Starting with the column names makes two results with equal values under different columns
  // compare unequal, and lets an empty result still show its header.
  std::vector<std::string> values = rows.Columns();
  for (std::size_t row = 0; row < rows.RowCount(); ++row)
    for (std::size_t column = 0; column < rows.ColumnCount(); ++column)
      values.push_back(rows.At(row, column).IsNull() ? "<null>" : rows.At(row, column).AsString());
  return values;
}

// Each test runs its statements on one long-lived connection and compares them with Fresh, which
// has a connection of its own, so nothing kept on the first can colour the expected answer.
// PreparedOnTheServer asks the engine itself how often a text is prepared.
class StatementCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    connection.Open(shop.Params());
    // Even ids get a null PAG_ID: row 2 is (2, null, "PAGAMENTO 2", 3.0) and row 3 is (3, 3,
    // "PAGAMENTO 3", 4.5). The tests below count on these five rows and on values from 1.5 to 7.5.
    for (int id = 1; id <= 5; ++id)
      connection.Execute(
          "INSERT INTO PAGAMENTOS_CAIXA (PGCX_ID, PAG_ID, PGCX_DESCRICAO, PGCX_VALOR) VALUES (?, ?, ?, ?)",
          {id, id % 2 == 0 ? db::Value() : db::Value(id), "PAGAMENTO " + std::to_string(id), id * 1.5});
  }

  // What a statement prepared for this run alone answers.
  std::vector<std::string> Fresh(const std::string& sql, const db::Params& params) {
    // A second connection sees only committed rows, so a comparison holds only while the tested
    // run sees the same ones.
    db::Connection fresh;
    fresh.Open(shop.Params());
    return Flatten(fresh.Execute(sql, params));
  }

  // How many statements of this connection the engine holds prepared with `sql` (read in
  // a transaction of its own: the monitoring tables show what was there when a
  // transaction first read them).
  int PreparedOnTheServer(const std::string& sql) {
    db::Transaction transaction(connection);
    // The text is matched exactly, and this query's own text differs from it, so the query does
    // not count itself.
    return static_cast<int>(transaction
                                .Execute("SELECT COUNT(*) AS N FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = "
                                         "CURRENT_CONNECTION AND MON$SQL_TEXT = ?",
                                         {sql})(0, "N")
                                .AsInteger());
  }

  // Declared before the connection, so it is destroyed after it.
  testsupport::FirebirdDb shop;
  db::Connection connection;
};

// The runs alternate between many, few and no rows, so that anything left from one run would show
// in the next. Ids from 4, 1, 9 and 2 give 2, 5, 0 and 4 rows. In the second case the null matches
// nothing, which leaves row 2 alone. In the third, a bound of 100 gives a count of 0 and a null
// sum between two runs that have a total.
TEST_F(StatementCacheTest, EveryRunOfAKeptStatementAnswersAsAFreshPrepare) {
  struct Case {
    const char* name;
    std::string sql;
    std::vector<db::Params> runs;
  };
  const std::vector<Case> cases = {
      {"rows by a bound number",
       "SELECT PGCX_ID, PAG_ID, PGCX_DESCRICAO, PGCX_VALOR FROM PAGAMENTOS_CAIXA WHERE PGCX_ID >= ? ORDER BY PGCX_ID",
       {{4}, {1}, {9}, {2}}},
      {"rows by a bound text and a null",
       "SELECT PGCX_ID FROM PAGAMENTOS_CAIXA WHERE PGCX_DESCRICAO = ? OR PAG_ID = ? ORDER BY PGCX_ID",
       {{"PAGAMENTO 2", nullptr}, {"NENHUM", 3}, {"PAGAMENTO 5", 1}}},
      {"an aggregate over money",
       "SELECT COUNT(*) AS N, SUM(PGCX_VALOR) AS TOTAL FROM PAGAMENTOS_CAIXA WHERE PGCX_VALOR > ?",
       {{db::Value(2.0)}, {db::Value(100.0)}, {db::Value(0.0)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const db::Params& params : c.runs) EXPECT_EQ(Flatten(connection.Execute(c.sql, params)), Fresh(c.sql, params));
    // Zero here would mean the statement was not kept, and more than one that a run had prepared
    // it again.
    EXPECT_EQ(PreparedOnTheServer(c.sql), 1);
  }
}

TEST_F(StatementCacheTest, WritesRunAgainAsPreparedInEachTransaction) {
  const std::string update =
      "UPDATE PAGAMENTOS_CAIXA SET PGCX_VALOR = PGCX_VALOR + ? WHERE PGCX_ID = ? RETURNING NEW.PGCX_VALOR";
  EXPECT_EQ(connection.Execute(update, {1.0, 1})(0, "PGCX_VALOR").AsDouble(), 2.5);
  {
    // Leaving the block without Commit is what rolls this transaction back.
    db::Transaction rolledBack(connection);
    EXPECT_EQ(rolledBack.Execute(update, {10.0, 1})(0, "PGCX_VALOR").AsDouble(), 12.5);
  }
  db::Transaction transaction(connection);
  EXPECT_EQ(transaction.Execute(update, {1.0, 1})(0, "PGCX_VALOR").AsDouble(), 3.5);
  EXPECT_EQ(transaction.Execute(update, {1.0, 2})(0, "PGCX_VALOR").AsDouble(), 4.0);
  transaction.Commit();
  EXPECT_EQ(PreparedOnTheServer(update), 1);
}

TEST_F(StatementCacheTest, AFailureHalfWayThroughTheRowsLeavesTheTextFitToRunAgain) {
  // The third row divides by zero after two rows were fetched.
  const std::string sql =
      "SELECT PGCX_ID, 10 / (PGCX_ID - CAST(? AS INTEGER)) AS Q FROM PAGAMENTOS_CAIXA ORDER BY PGCX_ID";
  // With 0 the divisors run from 1 to 5 and with 7 from -6 to -2, so both runs reach the last row.
  // With 3 they are -2, -1 and then 0.
  EXPECT_EQ(Flatten(connection.Execute(sql, {0})), Fresh(sql, {0}));
  EXPECT_THROW(connection.Execute(sql, {3}), db::DbError);
  EXPECT_EQ(Flatten(connection.Execute(sql, {0})), Fresh(sql, {0}));
  EXPECT_EQ(Flatten(connection.Execute(sql, {7})), Fresh(sql, {7}));
  EXPECT_THROW(connection.Execute(sql, {3}), db::DbError);
  // The same failure inside an open transaction must leave that transaction usable for the next
  // run.
  db::Transaction transaction(connection);
  EXPECT_THROW(transaction.Execute(sql, {3}), db::DbError);
  EXPECT_EQ(Flatten(transaction.Execute(sql, {7})), Fresh(sql, {7}));
}

TEST_F(StatementCacheTest, BadInputIsRefusedInPortugueseAndLosesNeitherTheTextNorTheTransaction) {
  const std::string sql = "SELECT PGCX_ID FROM PAGAMENTOS_CAIXA WHERE PGCX_ID > ? ORDER BY PGCX_ID";
  const std::string insert = "INSERT INTO PAGAMENTOS_CAIXA (PGCX_ID, PGCX_DESCRICAO) VALUES (?, ?)";
  struct Case {
    const char* name;
    std::string sql;
    db::Params params;
    std::string message;
  };
  // The padding alone is 65535 characters, so with the 26 before it the text has 65561, more than
  // a 16-bit length can hold.
  const Case cases[] = {
      {"a parameter missing", sql, {}, "O comando espera 1 parâmetro(s) e recebeu 0"},
      {"a parameter too many", sql, {1, 2}, "O comando espera 1 parâmetro(s) e recebeu 2"},
      {"a text too long for a command",
       "SELECT 1 FROM RDB$DATABASE" + std::string(65535, ' '),
       {},
       "Comando SQL longo demais"},
  };
  // Run once before the bad input, so that the refusals below meet a statement already in use.
  EXPECT_EQ(Flatten(connection.Execute(sql, {3})), Fresh(sql, {3}));
  db::Transaction transaction(connection);
  // Row 6 stays uncommitted through all the refusals. Fresh cannot see it, so the plain runs in
  // the loop must not see it either.
  transaction.Execute(insert, {6, "PAGAMENTO 6"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testsupport::ThrownMessage<db::DbError>([&] { connection.Execute(c.sql, c.params); }, "no error"),
              c.message);
    EXPECT_EQ(testsupport::ThrownMessage<db::DbError>([&] { transaction.Execute(c.sql, c.params); }, "no error"),
              c.message);
    EXPECT_EQ(Flatten(connection.Execute(sql, {3})), Fresh(sql, {3}));
  }
  transaction.Execute(insert, {7, "PAGAMENTO 7"});
  transaction.Commit();
  // Ids 6 and 7 are both there only if no refusal rolled the transaction back.
  EXPECT_EQ(connection.Execute(sql, {5}).RowCount(), 2u);
}

TEST_F(StatementCacheTest, AMetadataChangeIsNotHeldUpByKeptStatementsNorHidden) {
  connection.Execute("CREATE TABLE TEMPORARIA (A INTEGER)");
  connection.Execute("INSERT INTO TEMPORARIA (A) VALUES (?)", {1});
  EXPECT_EQ(connection.Execute("SELECT * FROM TEMPORARIA").ColumnCount(), 1u);
  // The INSERT and the SELECT on this table have already run on this connection, and the change
  // must go through all the same. The repeated SELECT must then report A and B, not the single
  // column it had before.
  connection.Execute("ALTER TABLE TEMPORARIA ADD B INTEGER");
  EXPECT_EQ(connection.Execute("SELECT * FROM TEMPORARIA").Columns(), (std::vector<std::string>{"A", "B"}));
  connection.Execute("INSERT INTO TEMPORARIA (A) VALUES (?)", {2});
  connection.Execute("DROP TABLE TEMPORARIA");
  // Both texts worked while the table existed, so an answer now could only come from a stale
  // statement.
  EXPECT_THROW(connection.Execute("SELECT * FROM TEMPORARIA"), db::DbError);
  EXPECT_THROW(connection.Execute("INSERT INTO TEMPORARIA (A) VALUES (?)", {3}), db::DbError);
}

// One text runs on the shop, on a second database without payments and on the shop again, giving
// 5, 0 and 5. A statement carried over from the earlier attachment could not give that sequence.
TEST_F(StatementCacheTest, AConnectionOpenedAgainPreparesOnItsNewDatabase) {
  const std::string sql = "SELECT COUNT(*) AS N FROM PAGAMENTOS_CAIXA";
  EXPECT_EQ(connection.Execute(sql)(0, "N").AsInteger(), 5);
  const testsupport::FirebirdDb other;
  connection.Open(other.Params());
  EXPECT_EQ(connection.Execute(sql)(0, "N").AsInteger(), 0);
  connection.Open(shop.Params());
  EXPECT_EQ(connection.Execute(sql)(0, "N").AsInteger(), 5);
}

}  // namespace
