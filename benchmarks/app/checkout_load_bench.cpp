// Cash sales per second of one, two and four checkouts selling at once on one Firebird
// server, and of one checkout on the embedded engine. Each checkout is a process of its
// own (pdv-load-checkout) with its own connections and operator, selling from the same five
// products for five seconds: three items typed by code, F2 paid in cash, the ticket (its
// fixed 1.5 s wait on a fake clock), the stock posting and the next sale. Every run gets a
// fresh demo shop; forced writes are off on both engines, so the figure is the engine's and
// the checkout's work rather than the disk's.
#include <benchmark/benchmark.h>

#include <exception>
#include <memory>
#include <string>

#include "testsupport/checkout_load/load_run.h"
#include "testsupport/firebird_db.h"
#include "testsupport/firebird_server.h"
#include "testsupport/temp_dir.h"

namespace {

constexpr double kSeconds = 5;

struct Operator {
  const char* login;
  const char* password;
};
constexpr Operator kOperators[] = {{"CAIXA1", "1234"}, {"CAIXA2", "5678"}, {"CAIXA3", "3333"}, {"CAIXA4", "4444"}};

void SellFor(benchmark::State& state, const db::ConnectionParams& database, int checkouts) {
  testsupport::LoadRun run(database, {{"1", "2", "3", "4", "5"}, 3, kSeconds});
  for (int i = 0; i < checkouts; ++i) run.Add(kOperators[i].login, kOperators[i].password);
  run.Go();
  int sales = 0;
  int failures = 0;
  std::int64_t conflicts = 0;
  for (int i = 0; i < checkouts; ++i) {
    const testsupport::CheckoutSummary summary = run.Finish(static_cast<std::size_t>(i));
    sales += summary.sales;
    failures += summary.failures;
    conflicts += summary.conflicts;
  }
  state.SetIterationTime(kSeconds);
  state.counters["sales/s"] = sales / kSeconds;
  state.counters["conflicts/s"] = static_cast<double>(conflicts) / kSeconds;
  if (failures > 0) state.SkipWithError("a sale failed");
}

void BM_CashSalesOnServer(benchmark::State& state) {
  static std::unique_ptr<testsupport::FirebirdServer> server;
  try {
    if (!server) server = std::make_unique<testsupport::FirebirdServer>();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  for (auto _ : state) {
    testsupport::TempDir folder;
    const db::ConnectionParams database =
        server->CreateDatabase(folder.File("LOJA.FDB"), testsupport::LoadRun::ShopScripts());
    SellFor(state, database, static_cast<int>(state.range(0)));
  }
}
BENCHMARK(BM_CashSalesOnServer)->Arg(1)->Arg(2)->Arg(4)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_CashSalesEmbedded(benchmark::State& state) {
  for (auto _ : state) {
    const testsupport::FirebirdDb database(testsupport::LoadRun::ShopScripts());
    SellFor(state, database.Params(), 1);
  }
}
BENCHMARK(BM_CashSalesEmbedded)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
