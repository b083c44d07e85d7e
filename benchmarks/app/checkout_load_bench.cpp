// Sales per second, each ending in its NFC-e, of one, two and four checkouts selling at
// once on one Firebird server, and of one checkout on the embedded engine. Each checkout is
// a process of its own (pdv-load-checkout) with its own connections, operator and NFC-e
// settings, selling from the same five products for five seconds: three items typed by
// code, the buyer's CPF, F2 paid in cash, the NFC-e numbered, signed, validated, journaled
// and sent over TLS to one stand-in SEFAZ on loopback (shared by every checkout, serving
// one request at a time), its answer recorded, the DANFCe handed over (not drawn), the
// stock posting and the next sale. Beside the rate: the update conflicts met per second
// (all, and those on the NFC-e number) and the stand-in's own mean time per request
// (sefaz_us). Every run gets a fresh demo shop; forced writes are off on both engines, so
// the figure is the engine's, the checkout's and the stand-in's work rather than the disk's.
#include <benchmark/benchmark.h>

#include <exception>
#include <memory>
#include <string>

#include "app/core/tests/demo_shop_fixture.h"
#include "testsupport/checkout_load/load_run.h"
#include "testsupport/firebird_db.h"
#include "testsupport/firebird_server.h"
#include "testsupport/temp_dir.h"

namespace {

constexpr double kSeconds = 5;

constexpr const auto& kOperators = testsupport::LoadRun::kOperators;

void SellFor(benchmark::State& state, const db::ConnectionParams& database, int checkouts) {
  demo_test::DemoShopCopy shop;
  demo_test::DemoSefaz sefaz(shop.Path());
  testsupport::LoadRun run(database, {{"1", "2", "3", "4", "5"}, 3, kSeconds, shop.Path()});
  for (int i = 0; i < checkouts; ++i) run.Add(kOperators[i].login, kOperators[i].password);
  run.Go();
  int sales = 0;
  int failures = 0;
  std::int64_t conflicts = 0;
  std::int64_t numberConflicts = 0;
  for (int i = 0; i < checkouts; ++i) {
    const testsupport::CheckoutSummary summary = run.Finish(static_cast<std::size_t>(i));
    sales += summary.sales;
    failures += summary.failures;
    conflicts += summary.conflicts;
    numberConflicts += summary.numberConflicts;
  }
  state.SetIterationTime(kSeconds);
  state.counters["sales/s"] = sales / kSeconds;
  state.counters["conflicts/s"] = static_cast<double>(conflicts) / kSeconds;
  state.counters["number_conflicts/s"] = static_cast<double>(numberConflicts) / kSeconds;
  state.counters["sefaz_us"] = sefaz.MeanHandlingMicroseconds();
  if (failures > 0) state.SkipWithError("a sale failed");
}

void BM_NfceSalesOnServer(benchmark::State& state) {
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
BENCHMARK(BM_NfceSalesOnServer)->Arg(1)->Arg(2)->Arg(4)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_NfceSalesEmbedded(benchmark::State& state) {
  for (auto _ : state) {
    const testsupport::FirebirdDb database(testsupport::LoadRun::ShopScripts());
    SellFor(state, database.Params(), 1);
  }
}
BENCHMARK(BM_NfceSalesEmbedded)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
