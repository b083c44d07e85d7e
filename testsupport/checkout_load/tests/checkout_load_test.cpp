// Four checkouts, each a process with its own connections and operator, selling the same
// two products at once for a few seconds on one Firebird server (ALIAS.INI names the
// server's host): cash sales of three items, the first always the best-seller, with their
// ticket and stock posting. After the run every sale is whole or untouched, no stock
// movement is lost and every sale a checkout reported is its own; the update conflicts the
// engine met (and the postings ran again) are reported. Then the same with one checkout
// killed (SIGKILL), in the middle of F2 (paid, stock not yet posted) or wherever it is
// after a moment: the others keep selling, and its next start leaves every sale whole.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/checkout_load/load_run.h"
#include "testsupport/checkout_load/shop_audit.h"
#include "testsupport/firebird_server.h"
#include "testsupport/temp_dir.h"

namespace {

using testsupport::CheckoutSummary;
using testsupport::LoadRun;

constexpr double kSeconds = 2;
constexpr int kItemsPerSale = 3;

struct Operator {
  const char* login;
  const char* password;
};
constexpr Operator kOperators[] = {{"CAIXA1", "1234"}, {"CAIXA2", "5678"}, {"CAIXA3", "3333"}, {"CAIXA4", "4444"}};

testsupport::FirebirdServer& Server() {
  static testsupport::FirebirdServer server;
  return server;
}

std::string Lines(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults) text += "\n  " + fault;
  return text;
}

class CheckoutLoadTest : public ::testing::Test {
 protected:
  CheckoutLoadTest() : database(Server().CreateDatabase(folder.File("LOJA.FDB"), LoadRun::ShopScripts())) {
    connection.Open(database);
    stockBefore = testsupport::ReadStock(connection);
  }

  // The audit of the whole database, which must find nothing, and of each checkout's
  // reported sales, which must be its own and no other checkout's. A killed checkout may
  // have finished one sale it had no time to report.
  testsupport::ShopAudit ExpectEverySaleWhole(const std::vector<std::size_t>& checkouts, int unreported = 0) {
    const testsupport::ShopAudit audit = testsupport::AuditShop(connection, stockBefore);
    EXPECT_TRUE(audit.faults.empty()) << audit.faults.size() << " fault(s):" << Lines(audit.faults);
    std::set<int> seen;
    int reported = 0;
    for (const std::size_t checkout : checkouts) {
      SCOPED_TRACE("checkout " + std::to_string(checkout));
      const std::vector<testsupport::ReportedSale> sales = run.Sales(checkout);
      const std::vector<std::string> faults = testsupport::CheckReportedSales(audit, run.VenId(checkout), sales);
      EXPECT_TRUE(faults.empty()) << Lines(faults);
      for (const auto& sale : sales) EXPECT_TRUE(seen.insert(sale.cupId).second) << "sale " << sale.cupId << " twice";
      reported += static_cast<int>(sales.size());
    }
    EXPECT_GE(audit.Finished(), reported);
    EXPECT_LE(audit.Finished(), reported + unreported);
    return audit;
  }

  void Report(const std::string& run, const std::vector<CheckoutSummary>& summaries) {
    int sales = 0;
    std::int64_t conflicts = 0;
    std::int64_t waits = 0;
    for (const CheckoutSummary& summary : summaries) {
      sales += summary.sales;
      conflicts += summary.conflicts;
      waits += summary.waits;
    }
    std::cout << run << ": " << sales << " sales; " << conflicts << " update conflicts met and retried, " << waits
              << " lock waits" << std::endl;
    RecordProperty("sales", sales);
    RecordProperty("update_conflicts", static_cast<int>(conflicts));
  }

  testsupport::TempDir folder;
  db::ConnectionParams database;
  db::Connection connection;
  testsupport::StockLevels stockBefore;
  LoadRun run{database, {{"1", "2"}, kItemsPerSale, kSeconds}};
};

TEST_F(CheckoutLoadTest, FourCheckoutsOnOneServerLoseNoStockAndLeaveEverySaleWhole) {
  std::vector<std::size_t> checkouts;
  for (const Operator& op : kOperators) checkouts.push_back(run.Add(op.login, op.password));
  run.Go();
  std::vector<CheckoutSummary> summaries;
  for (const std::size_t checkout : checkouts) {
    SCOPED_TRACE(kOperators[checkout].login);
    summaries.push_back(run.Finish(checkout));
    EXPECT_EQ(summaries.back().failures, 0);
    EXPECT_GT(summaries.back().sales, 0);
    EXPECT_EQ(run.Sales(checkout).size(), static_cast<std::size_t>(summaries.back().sales));
  }
  const testsupport::ShopAudit audit = ExpectEverySaleWhole(checkouts);
  EXPECT_EQ(audit.Open(), 4);  // each checkout's next sale, empty
  Report("4 checkouts", summaries);
}

// Where the checkout is killed: at its second ticket, paid with its stock not yet posted,
// or wherever a moment of selling has taken it (often inside a transaction).
struct KillPoint {
  const char* name;
  int hangAtTicket;
  int afterMs;
};

void PrintTo(const KillPoint& point, std::ostream* out) { *out << point.name; }

class CheckoutKilledTest : public CheckoutLoadTest, public ::testing::WithParamInterface<KillPoint> {};

TEST_P(CheckoutKilledTest, TheOthersKeepSellingAndItsNextStartLeavesEverySaleWhole) {
  constexpr std::size_t kKilled = 1;
  const KillPoint& point = GetParam();
  std::vector<std::size_t> others;
  for (std::size_t i = 0; i < std::size(kOperators); ++i) {
    const std::size_t checkout =
        run.Add(kOperators[i].login, kOperators[i].password, i == kKilled ? point.hangAtTicket : 0);
    if (i != kKilled) others.push_back(checkout);
  }
  run.Go();
  std::optional<int> stopped;
  if (point.hangAtTicket > 0) {
    stopped = run.WaitUntilHanging(kKilled);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(point.afterMs));
  }
  std::vector<std::size_t> soldAtKill;
  for (const std::size_t checkout : others) soldAtKill.push_back(run.Sales(checkout).size());
  run.Kill(kKilled);

  if (stopped) {
    // Paid with its receivables, its stock not posted: the half-written sale the kill leaves.
    EXPECT_EQ(
        connection.Execute("SELECT cup_status FROM nfce WHERE cup_id = ?", {*stopped})(0, "CUP_STATUS").AsString(),
        "Emitido");
    EXPECT_FALSE(connection.Execute("SELECT cre_id FROM receber WHERE cup_pedido = ?", {*stopped}).Empty());
    EXPECT_EQ(connection
                  .Execute("SELECT COUNT(*) AS n FROM item_nfce WHERE cup_id = ? AND icu_status = ?",
                           {*stopped, "Pendente"})(0, "N")
                  .AsInteger(),
              kItemsPerSale);
  }

  std::vector<CheckoutSummary> summaries;
  for (std::size_t i = 0; i < others.size(); ++i) {
    SCOPED_TRACE(kOperators[others[i]].login);
    summaries.push_back(run.Finish(others[i]));
    EXPECT_EQ(summaries.back().failures, 0);
    EXPECT_GT(run.Sales(others[i]).size(), soldAtKill[i]) << "no sale after the kill";
  }

  const std::size_t restarted = run.Add(kOperators[kKilled].login, kOperators[kKilled].password);
  summaries.push_back(run.Finish(restarted));
  EXPECT_EQ(summaries.back().failures, 0);
  others.push_back(restarted);
  const testsupport::ShopAudit audit = ExpectEverySaleWhole(others, 1);
  if (stopped) {
    ASSERT_TRUE(audit.sales.count(*stopped));
    EXPECT_EQ(audit.sales.at(*stopped).status, "Emitido");
  }
  Report(std::string("4 checkouts, one killed ") + point.name + " and restarted", summaries);
}

INSTANTIATE_TEST_SUITE_P(KillPoints, CheckoutKilledTest,
                         ::testing::Values(KillPoint{"at_its_second_ticket", 2, 0},
                                           KillPoint{"after_half_a_second", 0, 500}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
