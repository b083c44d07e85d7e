#include "app/db/db_inserting_procedure.h"

#include <gtest/gtest.h>

#include "app/db/db_error.h"
#include "testsupport/firebird_db.h"

namespace {

constexpr db::InsertingProcedure kSale{"proc_ins_nfce", "gen_nfce", "nfce", "cup_id"};

class InsertingProcedureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mine.Open(shop.Params());
    theirs.Open(shop.Params());
  }

  // The operator of sale row `cupId` as `transaction` sees it; 0 without such a row.
  static std::int64_t Operator(db::Transaction& transaction, std::int64_t cupId) {
    const db::ResultSet row = transaction.Execute("SELECT ven_id FROM nfce WHERE cup_id = ?", {cupId});
    return row.Empty() ? 0 : row(0, "VEN_ID").AsInteger();
  }

  testsupport::FirebirdDb shop;
  db::Connection mine;
  db::Connection theirs;  // another checkout on the same database
};

// Two checkouts (operators 1 and 2) open sales at once, each in a transaction left open
// while the other inserts; besides, rows of other transactions lie above the generator.
TEST_F(InsertingProcedureTest, EachCheckoutGetsTheKeyOfItsOwnRowWhateverOthersInsertMeanwhile) {
  struct Case {
    const char* name;
    const char* before;  // run on this checkout's connection before the sales, committed
    const char* after;
  };
  const Case cases[] = {
      {"the other checkout's rows wait uncommitted", nullptr, nullptr},
      // As a row another checkout inserted after this call read the generator and
      // committed before this call reads its key.
      {"a committed row is keyed above the generator",
       "INSERT INTO nfce (cup_id, ven_id) "
       "VALUES (GEN_ID(gen_nfce, 0) + 10, 3)",
       nullptr},
      {"another transaction commits a row while the procedure runs",
       "CREATE TRIGGER nfce_outro_pdv FOR nfce AFTER INSERT AS BEGIN IF (NEW.ven_id = 1) THEN "
       "IN AUTONOMOUS TRANSACTION DO INSERT INTO nfce (cup_id, ven_id) VALUES (GEN_ID(gen_nfce, 1), 3); END",
       "DROP TRIGGER nfce_outro_pdv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mine.Execute("DELETE FROM nfce");
    if (c.before) mine.Execute(c.before);
    db::Transaction myTransaction(mine);
    db::Transaction theirTransaction(theirs);
    const std::int64_t first = db::InsertThroughProcedure(myTransaction, kSale, {1, 1});
    const std::int64_t theirsKey = db::InsertThroughProcedure(theirTransaction, kSale, {2, 2});
    const std::int64_t second = db::InsertThroughProcedure(myTransaction, kSale, {1, 1});
    EXPECT_EQ(Operator(myTransaction, first), 1);
    EXPECT_EQ(Operator(theirTransaction, theirsKey), 2);
    EXPECT_EQ(Operator(myTransaction, second), 1);
    EXPECT_NE(first, second);
    myTransaction.Commit();
    theirTransaction.Commit();
    if (c.after) mine.Execute(c.after);
  }
}

TEST_F(InsertingProcedureTest, AProcedureThatInsertsNoRowIsAnError) {
  db::Transaction transaction(mine);
  try {
    db::InsertThroughProcedure(transaction, {"proc_ins_receber", "gen_nfce", "nfce", "cup_id"});
    FAIL() << "no error";
  } catch (const db::DbError& e) {
    EXPECT_STREQ(e.what(), "proc_ins_receber não criou nenhuma linha em nfce");
  }
}

}  // namespace
