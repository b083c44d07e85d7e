// NFC-e numbers on the shop database: new numbers from the configuration row, numbers
// given back taken first, and two checkouts reserving at the same moment never getting
// the same number.
#include "app/core/nfce/nfce_numbering.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "app/core/common/conflict_retry.h"
#include "testsupport/firebird_db.h"

namespace {

class NfceNumberingTest : public ::testing::Test {
 protected:
  NfceNumberingTest() {
    first.Open(database.Params());
    second.Open(database.Params());
  }
  int Reserve(db::Connection& connection, int serie) {
    return app::EmTransacaoRepetida(connection,
                                    [serie](db::Transaction& t) { return app::ReservarNumeroNFCe(t, serie); });
  }
  int NextNumber() {
    return static_cast<int>(first.Execute("SELECT nfce_nota FROM configuracao_2")(0, "NFCE_NOTA").AsInteger());
  }

  testsupport::FirebirdDb database{{testsupport::FirebirdDb::DemoScript()}};
  db::Connection first;
  db::Connection second;
};

TEST_F(NfceNumberingTest, NumbersGivenBackGoFirstLowestFirstAndOnlyInTheirSeries) {
  EXPECT_EQ(Reserve(first, 1), 1);
  EXPECT_EQ(Reserve(first, 1), 2);
  EXPECT_EQ(Reserve(first, 1), 3);
  app::EmTransacaoRepetida(first, [](db::Transaction& t) {
    app::DevolverNumeroNFCe(t, 1, 3);
    app::DevolverNumeroNFCe(t, 1, 2);
    app::DevolverNumeroNFCe(t, 1, 2);
  });
  EXPECT_EQ(Reserve(first, 2), 4) << "another series";
  EXPECT_EQ(Reserve(first, 1), 2);
  EXPECT_EQ(Reserve(first, 1), 3);
  EXPECT_EQ(Reserve(first, 1), 5);
  EXPECT_EQ(NextNumber(), 6);
}

TEST_F(NfceNumberingTest, AConfigurationWithoutAValidNumberReservesNothing) {
  first.Execute("UPDATE configuracao_2 SET nfce_nota = 0");
  EXPECT_THROW(Reserve(first, 1), std::runtime_error);
  EXPECT_EQ(NextNumber(), 0);
  first.Execute("DELETE FROM configuracao_2");
  EXPECT_THROW(Reserve(first, 1), std::runtime_error);
}

// The second checkout waits for the first one's transaction, meets its change as an
// update conflict and runs again: each gets a number of its own.
TEST_F(NfceNumberingTest, TwoCheckoutsReservingTogetherGetDifferentNumbers) {
  struct Case {
    const char* name;
    bool givenBack;  // a number given back is there to be claimed by both
  };
  for (const Case c : {Case{"new numbers", false}, Case{"a number given back", true}}) {
    SCOPED_TRACE(c.name);
    if (c.givenBack) app::EmTransacaoRepetida(first, [](db::Transaction& t) { app::DevolverNumeroNFCe(t, 1, 1); });
    const int before = NextNumber();
    db::Transaction holding(first);
    const int mine = app::ReservarNumeroNFCe(holding, 1);
    std::future<int> other = std::async(std::launch::async, [this] { return Reserve(second, 1); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    holding.Commit();
    const int theirs = other.get();
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(NextNumber(), c.givenBack ? before + 1 : before + 2);
  }
}

}  // namespace
