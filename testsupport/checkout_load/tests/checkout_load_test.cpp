// Four checkouts, each a process with its own connections, operator and NFC-e settings,
// selling the same two products at once for a few seconds on one Firebird server (ALIAS.INI
// names the server's host) and sending their NFC-e to one stand-in SEFAZ: sales of three
// items, the first always the best-seller, with the buyer's CPF, paid in cash, each ending
// in its authorised NFC-e, its DANFCe and its stock posting. After the run every sale is
// whole or untouched, no stock movement is lost, every NFC-e number is used once (SEFAZ
// answered no 539) and none is lost, SEFAZ authorised exactly the sales' documents, and
// every sale a checkout reported is its own, no checkout refused an item (killed or not);
// the update conflicts the engine met on the stock and on the NFC-e number (each run again)
// are reported. Then the same with one checkout killed (SIGKILL) right after SEFAZ
// authorised an NFC-e whose answer it had not recorded, at the DANFCe of one it had
// recorded (its stock not yet posted), or wherever a moment of selling took it: the others
// keep selling, and its next start leaves every sale whole, its pending NFC-e settled by a
// query of its key with the number it had. In the run killed at the DANFCe, its first start
// after the kill reaches the server through a relay that loses the link right after the
// server committed the number of its next NFC-e: the start after that settles the document
// whose commit answer was lost, and the audit finds every key at SEFAZ or pending. The audit
// of the keys is shown to name a sale whose key is in neither place.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/core/nfce/nfce_pending.h"
#include "app/core/tests/demo_shop_fixture.h"
#include "testsupport/checkout_load/load_run.h"
#include "testsupport/checkout_load/shop_audit.h"
#include "testsupport/cutting_relay.h"
#include "testsupport/firebird_server.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"

namespace {

using testsupport::CheckoutSummary;
using testsupport::HangAt;
using testsupport::LoadRun;

constexpr double kSeconds = 2;
constexpr int kItemsPerSale = 3;

constexpr const auto& kOperators = LoadRun::kOperators;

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

  // The audit of the whole database and of what SEFAZ authorised, which must find nothing,
  // and of each checkout's reported sales, which must be its own and no other checkout's.
  // A killed checkout may have finished one sale it had no time to report, or have been
  // paid for one whose NFC-e never reached SEFAZ: its next start ends that one paid without
  // an NFC-e, its number (if it had one) given back.
  testsupport::ShopAudit ExpectEverySaleWhole(const std::vector<std::size_t>& checkouts, int unreported = 0,
                                              int paidWithoutNfce = 0) {
    const testsupport::ShopAudit audit = testsupport::AuditShop(connection, stockBefore);
    EXPECT_TRUE(audit.faults.empty()) << audit.faults.size() << " fault(s):" << Lines(audit.faults);
    const std::vector<std::string> sefazFaults =
        testsupport::CheckAgainstSefaz(audit, sefaz.Services(), sefaz.Server().Requests());
    EXPECT_TRUE(sefazFaults.empty()) << sefazFaults.size() << " fault(s):" << Lines(sefazFaults);
    const std::vector<std::string> keyFaults = testsupport::CheckKeysKept(audit, sefaz.Services(), run.Shops());
    EXPECT_TRUE(keyFaults.empty()) << keyFaults.size() << " fault(s):" << Lines(keyFaults);
    std::set<int> seen;
    int reported = 0;
    for (const std::size_t checkout : checkouts) {
      SCOPED_TRACE("checkout " + std::to_string(checkout));
      const std::vector<testsupport::ReportedSale> sales = run.Sales(checkout);
      const std::vector<std::string> faults = testsupport::CheckReportedSales(audit, run.VenId(checkout), sales);
      EXPECT_TRUE(faults.empty()) << Lines(faults);
      for (const auto& sale : sales) EXPECT_TRUE(seen.insert(sale.cupId).second) << "sale " << sale.cupId << " twice";
      reported += static_cast<int>(sales.size());
      EXPECT_TRUE(app::NfcePendingJournal(run.Shop(checkout)).Chaves().empty()) << "an NFC-e left pending";
      const std::vector<std::string> refusals = testsupport::ItemRefusals(run.Shop(checkout));
      EXPECT_TRUE(refusals.empty()) << refusals.size() << " item(s) refused:" << Lines(refusals);
    }
    EXPECT_GE(audit.Authorised(), reported);
    EXPECT_LE(audit.Authorised(), reported + unreported);
    EXPECT_LE(audit.PaidWithoutNfce(), paidWithoutNfce);
    return audit;
  }

  void Report(const std::string& run, const std::vector<CheckoutSummary>& summaries) {
    int sales = 0;
    CheckoutSummary total;
    for (const CheckoutSummary& summary : summaries) {
      sales += summary.sales;
      total.conflicts += summary.conflicts;
      total.stockConflicts += summary.stockConflicts;
      total.numberConflicts += summary.numberConflicts;
      total.waits += summary.waits;
    }
    std::cout << run << ": " << sales << " sales with their NFC-e; " << total.conflicts
              << " update conflicts met and retried (" << total.stockConflicts << " on the stock, "
              << total.numberConflicts << " on the NFC-e number), " << total.waits << " lock waits" << std::endl;
    RecordProperty("sales", sales);
    RecordProperty("update_conflicts", static_cast<int>(total.conflicts));
    RecordProperty("stock_conflicts", static_cast<int>(total.stockConflicts));
    RecordProperty("number_conflicts", static_cast<int>(total.numberConflicts));
  }

  testsupport::TempDir folder;
  demo_test::DemoShopCopy shop;  // its NFC-e settings and certificates go to every checkout
  demo_test::DemoSefaz sefaz{shop.Path()};
  db::ConnectionParams database;
  db::Connection connection;
  testsupport::StockLevels stockBefore;
  LoadRun run{database, {{"1", "2"}, kItemsPerSale, kSeconds, shop.Path()}};
};

// One checkout stopped right after SEFAZ authorised its first NFC-e: its sale holds the key,
// SEFAZ has the document and the checkout's journal keeps it. The audit of the keys names
// that sale only against a SEFAZ that never received the document (one serving nobody) with
// the journal of another shop folder, which waits for another key.
TEST_F(CheckoutLoadTest, TheKeyAuditNamesTheSaleWhoseKeyIsNeitherAtSefazNorPending) {
  const std::size_t checkout = run.Add(kOperators[0].login, kOperators[0].password, HangAt::AfterTheSend, 1);
  run.Go();
  const int sale = run.WaitUntilHanging(checkout);
  run.Kill(checkout);
  const testsupport::ShopAudit audit = testsupport::AuditShop(connection, stockBefore);
  ASSERT_TRUE(audit.sales.count(sale));
  const std::string chave = audit.sales.at(sale).chave;
  ASSERT_EQ(app::NfcePendingJournal(run.Shop(checkout)).Chaves(), std::vector<std::string>{chave});
  ASSERT_TRUE(sefaz.Services().Document(chave));

  sefaz_standin::SefazOptions options;
  options.trustedCaPem = util::ReadFileBytes(shop.File("NFCe/Certificados/ca.pem"));
  const sefaz_standin::Sefaz unaware(options);
  testsupport::TempDir other;
  app::NfcePendingJournal(other.Path()).Gravar(chave.substr(0, 43) + (chave.back() == '0' ? "1" : "0"), "<NFe/>");

  const struct {
    const char* name;
    const sefaz_standin::Sefaz& services;
    std::vector<std::string> shops;
    bool named;
  } rows[] = {
      {"at SEFAZ and pending", sefaz.Services(), run.Shops(), false},
      {"at SEFAZ only", sefaz.Services(), {other.Path()}, false},
      {"pending only", unaware, run.Shops(), false},
      {"neither at SEFAZ nor pending", unaware, {other.Path()}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<std::string> faults = testsupport::CheckKeysKept(audit, row.services, row.shops);
    if (row.named) {
      ASSERT_EQ(faults.size(), 1u) << Lines(faults);
      EXPECT_EQ(faults[0].rfind("sale " + std::to_string(sale) + " ", 0), 0u) << faults[0];
      EXPECT_NE(faults[0].find(chave), std::string::npos) << faults[0];
    } else {
      EXPECT_TRUE(faults.empty()) << Lines(faults);
    }
  }
}

TEST_F(CheckoutLoadTest, FourCheckoutsOnOneServerLoseNoStockNorNumberAndLeaveEverySaleWhole) {
  std::vector<std::size_t> checkouts;
  for (const testsupport::LoadOperator& op : kOperators) checkouts.push_back(run.Add(op.login, op.password));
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

// Where the checkout is killed: at its second NFC-e, or wherever a moment of selling has
// taken it (often waiting for SEFAZ or inside a transaction); and whether its first start
// after the kill loses the answer of the commit of an NFC-e number.
struct KillPoint {
  const char* name;
  HangAt hangAt;
  int afterMs;
  bool losesACommitAnswer = false;
};

void PrintTo(const KillPoint& point, std::ostream* out) { *out << point.name; }

class CheckoutKilledTest : public CheckoutLoadTest, public ::testing::WithParamInterface<KillPoint> {
 protected:
  db::ResultSet SaleRow(int cupId) {
    return connection.Execute("SELECT cup_status, cup_nota, cup_nfce_chave FROM nfce WHERE cup_id = ?", {cupId});
  }
  std::int64_t Count(const char* sql, int cupId) { return connection.Execute(sql, {cupId})(0, "N").AsInteger(); }

  // Starts the checkout of operator `kOperators[killed]` again, through a relay that loses
  // the link right after the server committed the NFC-e number of one of its new sales (the
  // first that holds a key), before the commit's answer reaches it. The checkout, told the
  // commit failed, keeps the signed document in its journal and stops at that sale; it is
  // killed there. Answers the sale, which holds the number and key.
  int StartLosingACommitAnswer(std::size_t killed) {
    const int venId = run.VenId(killed);
    const std::int64_t lastSale = connection.Execute("SELECT MAX(cup_id) AS n FROM nfce")(0, "N").AsInteger();
    db::Connection watcher;  // the relay's, straight to the server
    watcher.Open(database);
    const std::string& host = Server().Host();
    testsupport::CuttingRelay relay(std::stoi(host.substr(host.find('/') + 1)), [&] {
      return !watcher
                  .Execute("SELECT cup_id FROM nfce WHERE ven_id = ? AND cup_id > ? AND cup_nfce_chave IS NOT NULL",
                           {venId, lastSale})
                  .Empty();
    });
    db::ConnectionParams throughRelay = database;
    throughRelay.database = host.substr(0, host.find('/') + 1) + std::to_string(relay.Port()) +
                            database.database.substr(database.database.find(':'));
    const std::size_t checkout =
        run.Add(kOperators[killed].login, kOperators[killed].password, HangAt::AtAFailedSale, 1, throughRelay);
    const int sale = run.WaitUntilHanging(checkout);
    run.Kill(checkout);
    EXPECT_TRUE(relay.Cut());
    const std::string chave = SaleRow(sale)(0, "CUP_NFCE_CHAVE").AsString();
    EXPECT_EQ(chave.size(), 44u) << "the commit of sale " << sale << "'s number went through";
    EXPECT_EQ(app::NfcePendingJournal(run.Shop(checkout)).Chaves(), std::vector<std::string>{chave});
    return sale;
  }

  // The sale the checkout stopped in, paid with its receivables and its stock not posted,
  // with the NFC-e SEFAZ authorised: its answer recorded at the DANFCe; not yet after the
  // send, the signed document still in the checkout's journal.
  void ExpectStoppedIn(int cupId, HangAt hangAt, const std::string& shop) {
    const db::ResultSet row = SaleRow(cupId);
    const std::string chave = row(0, "CUP_NFCE_CHAVE").AsString();
    EXPECT_GT(row(0, "CUP_NOTA").AsInteger(), 0);
    ASSERT_TRUE(sefaz.Services().Document(chave));
    EXPECT_TRUE(sefaz.Services().Document(chave)->Authorised());
    const std::vector<std::string> pending = app::NfcePendingJournal(shop).Chaves();
    if (hangAt == HangAt::AfterTheSend) {
      EXPECT_EQ(row(0, "CUP_STATUS").AsString(), "Emitido");
      EXPECT_EQ(pending, std::vector<std::string>{chave});
    } else {
      EXPECT_EQ(row(0, "CUP_STATUS").AsString(), "Autorizado");
      EXPECT_TRUE(pending.empty());
    }
    EXPECT_GT(Count("SELECT COUNT(*) AS n FROM receber WHERE cup_pedido = ?", cupId), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) AS n FROM item_nfce WHERE cup_id = ? AND icu_status = 'Pendente'", cupId),
              kItemsPerSale);
  }
};

TEST_P(CheckoutKilledTest, TheOthersKeepSellingAndItsNextStartLeavesEverySaleWhole) {
  constexpr std::size_t kKilled = 1;
  constexpr int kAtNfce = 2;
  const KillPoint& point = GetParam();
  std::vector<std::size_t> others;
  for (std::size_t i = 0; i < std::size(kOperators); ++i) {
    const std::size_t checkout =
        run.Add(kOperators[i].login, kOperators[i].password, i == kKilled ? point.hangAt : HangAt::Nowhere, kAtNfce);
    if (i != kKilled) others.push_back(checkout);
  }
  run.Go();
  std::optional<int> stopped;
  if (point.hangAt != HangAt::Nowhere) {
    stopped = run.WaitUntilHanging(kKilled);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(point.afterMs));
  }
  std::vector<std::size_t> soldAtKill;
  for (const std::size_t checkout : others) soldAtKill.push_back(run.Sales(checkout).size());
  run.Kill(kKilled);

  std::optional<db::ResultSet> stoppedRow;
  if (stopped) {
    ExpectStoppedIn(*stopped, point.hangAt, run.Shop(kKilled));
    stoppedRow = SaleRow(*stopped);
  }

  // The others go on selling past the kill, however slow the machine, before they stop.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  for (std::size_t i = 0; i < others.size(); ++i) {
    while (run.Sales(others[i]).size() <= soldAtKill[i] && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::vector<CheckoutSummary> summaries;
  for (std::size_t i = 0; i < others.size(); ++i) {
    SCOPED_TRACE(kOperators[others[i]].login);
    summaries.push_back(run.Finish(others[i]));
    EXPECT_EQ(summaries.back().failures, 0);
    EXPECT_GT(run.Sales(others[i]).size(), soldAtKill[i]) << "no sale after the kill";
  }

  std::optional<int> lostCommit;
  if (point.losesACommitAnswer) lostCommit = StartLosingACommitAnswer(kKilled);

  const std::size_t restarted = run.Add(kOperators[kKilled].login, kOperators[kKilled].password);
  summaries.push_back(run.Finish(restarted));
  EXPECT_EQ(summaries.back().failures, 0);
  others.push_back(restarted);
  const testsupport::ShopAudit audit =
      ExpectEverySaleWhole(others, 1, (point.hangAt == HangAt::Nowhere ? 1 : 0) + (point.losesACommitAnswer ? 1 : 0));
  for (const auto& [cupId, sale] : audit.sales) {
    if (sale.status == "Emitido") {
      EXPECT_EQ(sale.venId, run.VenId(restarted)) << "sale " << cupId << " paid without NFC-e";
    }
  }
  if (stopped) {
    ASSERT_TRUE(audit.sales.count(*stopped));
    const testsupport::AuditedSale& sale = audit.sales.at(*stopped);
    EXPECT_EQ(sale.status, "Autorizado");
    EXPECT_EQ(sale.numero, (*stoppedRow)(0, "CUP_NOTA").AsInteger()) << "the number it had";
    EXPECT_EQ(sale.chave, (*stoppedRow)(0, "CUP_NFCE_CHAVE").AsString());
  }
  if (lostCommit) {
    // SEFAZ never received its document: the number went back, and the sale stays paid
    // without an NFC-e, whole.
    ASSERT_TRUE(audit.sales.count(*lostCommit));
    EXPECT_EQ(audit.sales.at(*lostCommit).status, "Emitido");
    EXPECT_TRUE(audit.sales.at(*lostCommit).chave.empty());
  }
  Report(std::string("4 checkouts, one killed ") + point.name + " and restarted", summaries);
}

INSTANTIATE_TEST_SUITE_P(KillPoints, CheckoutKilledTest,
                         ::testing::Values(KillPoint{"after_sefaz_answered_its_second_nfce", HangAt::AfterTheSend, 0},
                                           KillPoint{"at_its_second_danfce_then_a_commit_answer_lost",
                                                     HangAt::AtTheDanfce, 0, true},
                                           KillPoint{"after_half_a_second", HangAt::Nowhere, 500}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
