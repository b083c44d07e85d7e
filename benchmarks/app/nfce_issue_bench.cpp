// F2 of a 20-item sale with the buyer's CPF on the demo shop. The figure asked of the
// checkout is the NFC-e's part, from the payments given to the authorised sale saved: the
// document built from the sale's rows, numbered on the sale row, signed, validated and
// journaled, sent over TLS to the stand-in SEFAZ, the row's status and the authorised XML
// written (nfce_ms), beside the stand-in's own handling time per request (its schema,
// signature and QR checks) and what is left without it: the checkout's share
// (checkout_ms). The time per iteration is the whole F2: the payments, the NFC-e, the
// stock posting of the 20 items and the next sale opened, on a database with forced writes
// (as a shop's); with the DANFCe written as a PDF too (danfce:1). The stand-in answers on
// loopback (away_ms:0) or behind a relay that makes it 60 ms away (away_ms:60).
//
// Each F2 after the checkout's first sale is counted: transactions committed, statements
// prepared, files synced to the disk in the shop folder, TLS handshakes with the stand-in.
//
// The settling of one such sale's NFC-e whose authorisation answer was lost, as a start of
// the checkout does it: the pending document read back and proven the sale's, SEFAZ queried
// for its key, the protocol attached and the sale recorded authorised; with the signed text's
// digest on the sale row (digest:1) or without it, as a row an earlier release recorded
// (digest:0).
//
// A settling that fails: such an NFC-e's query answered with what no reader takes, 64 KiB of
// text in the envelope's Body (answer:0) or an HTTP 502 with a web page of 512 KiB (answer:1);
// the failure told and written, with the answer's bytes, to the error log.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "app/core/common/error_log.h"
#include "app/core/finish/sale_finisher.h"
#include "app/core/finish/tef_terminal.h"
#include "app/core/finish/ticket.h"
#include "app/core/nfce/nfce_issuer.h"
#include "app/core/sale/sale_items.h"
#include "app/core/sale/sale_screen.h"
#include "app/core/tests/demo_shop_fixture.h"
#include "app/core/tests/fake_chooser.h"
#include "app/core/tests/recording_prompter.h"
#include "benchmarks/app/call_counts.h"
#include "benchmarks/app/latency_proxy.h"
#include "nfe/danfce/danfce_fortes.h"
#include "nfe/nota_fiscal.h"
#include "standins/sefaz/replies.h"
#include "standins/sefaz/scripts.h"
#include "standins/sefaz/service_table.h"
#include "testsupport/checkout_load/cash_payment.h"

namespace {

constexpr int kItems = 20;

// The checkout's issuer, with the time spent in its issues.
class TimedIssuer : public app::NfceIssuer {
 public:
  explicit TimedIssuer(app::NfceIssuer& issuer) : issuer_(issuer) {}
  void LerConfiguracaoNFCe() override { issuer_.LerConfiguracaoNFCe(); }
  app::NfceResult emitir_NFCe(bool imprimir, const app::NfceSale& venda) override {
    const auto start = std::chrono::steady_clock::now();
    const app::NfceResult result = issuer_.emitir_NFCe(imprimir, venda);
    elapsed += std::chrono::steady_clock::now() - start;
    return result;
  }
  void ResolverPendentes() override { issuer_.ResolverPendentes(); }

  std::chrono::steady_clock::duration elapsed{};

 private:
  app::NfceIssuer& issuer_;
};

// A sale with an NFC-e prints no ticket.
class NoTicket : public app::TicketPrinter {
 public:
  void Imprimir(const app::TicketData&) override {}
};

// The stand-in where the shop's address table points, or behind a relay there that holds
// each direction `awayMs` / 2.
struct Sefaz {
  Sefaz(const std::string& shop, int awayMs)
      : standIn(shop, awayMs == 0 ? demo_test::DemoShopCopy::SefazPort() : 0),
        relay(awayMs == 0
                  ? nullptr
                  : std::make_unique<bench::LatencyProxy>(demo_test::DemoShopCopy::SefazPort(), standIn.Server().Port(),
                                                          std::chrono::milliseconds(awayMs / 2))) {}
  demo_test::DemoSefaz standIn;
  std::unique_ptr<bench::LatencyProxy> relay;
};

struct Checkout {
  explicit Checkout(int awayMs) : sefazAway(shop.Path(), awayMs) {
    connection.Open(shop.Database());
    nfce = std::make_unique<app::ZOViNfceIssuer>(connection, errorLog, shop.Path(), report);
    nfce->ZOViNFeDANFCeFortes1().SetPathPDF(shop.File("pdf"));
    nfce->imprimirDANFCe = [](NotaFiscal& nota) { nota.ImprimirPDF(); };
    timed = std::make_unique<TimedIssuer>(*nfce);
    finisher = std::make_unique<app::SaleFinisher>(screen, connection, errorLog, prompter, shop.Path(),
                                                   app::SaleEnd{payments, ticket, *timed, tef});
    screen.iniciar_venda();
    bench::CountSyncsUnder(shop.Path());
  }

  demo_test::DemoShopCopy shop;
  Sefaz sefazAway;
  demo_test::DemoSefaz& sefaz = sefazAway.standIn;
  db::Connection connection;
  RecordingPrompter prompter;
  ErrorLog errorLog{shop.Path(), prompter};
  FakeChooser chooser;  // the items are inserted directly: nothing is chosen
  CurrentOperator operador{1, "CAIXA1"};
  SaleScreen screen{connection, errorLog, prompter, chooser, operador};
  testsupport::CashPayment payments{prompter};
  NoTicket ticket;
  app::NoTefTerminal tef{prompter};
  TZOViNFeDANFCeFortes report;
  std::unique_ptr<app::ZOViNfceIssuer> nfce;
  std::unique_ptr<TimedIssuer> timed;
  std::unique_ptr<app::SaleFinisher> finisher;

  // Twenty products of the demo shop, one to three of each, with the buyer's CPF.
  void RingUp() {
    for (int i = 0; i < kItems; ++i) {
      InserirItem(connection,
                  {screen.venda.cupId, screen.venda.cupPedido, 1 + i,
                   util::Currency::Parse("7.49") + util::Currency::FromInt(i % 5), static_cast<double>(1 + i % 3)});
    }
    screen.calcular_total();
    screen.lblDocumento = "52998224725";
    screen.issuesNfce = true;
  }
};

// One F2 of the rung-up sale; false with the reason when the sale did not end.
bool F2(Checkout& checkout, bool danfce, std::string& failure) {
  const int open = checkout.screen.venda.cupId;
  checkout.prompter.answers = {danfce};  // Imprimir Cupom?
  checkout.finisher->btnF2Click();
  if (checkout.screen.venda.cupId != open && checkout.prompter.errors.empty()) return true;
  failure = checkout.prompter.errors.empty() ? "the sale did not end" : checkout.prompter.errors.front();
  return false;
}

void BM_F2NfceSaleOf20ItemsToTheAuthorisedSavedSale(benchmark::State& state) {
  const bool danfce = state.range(0) != 0;
  Checkout checkout(static_cast<int>(state.range(1)));
  std::string failure;
  // The checkout's first sale opens what later ones reuse; it is neither timed nor counted.
  checkout.RingUp();
  if (!F2(checkout, danfce, failure)) {
    state.SkipWithError(failure.c_str());
    return;
  }
  const std::chrono::steady_clock::duration firstNfce = checkout.timed->elapsed;
  const int firstRequests = checkout.sefaz.Server().RequestCount();
  bench::CallCounts counts;
  int handshakes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    checkout.RingUp();
    const bench::CallCounts before = bench::Counted();
    const int handshakesBefore = checkout.sefaz.Server().Handshakes();
    state.ResumeTiming();
    const bool ended = F2(checkout, danfce, failure);
    state.PauseTiming();
    const bench::CallCounts made = bench::Counted() - before;
    counts = {counts.commits + made.commits, counts.prepares + made.prepares, counts.syncedWrites + made.syncedWrites};
    handshakes += checkout.sefaz.Server().Handshakes() - handshakesBefore;
    if (!ended) state.SkipWithError(failure.c_str());
    state.ResumeTiming();
  }
  const double sales = static_cast<double>(state.iterations());
  const double requests = checkout.sefaz.Server().RequestCount() - firstRequests;
  const double sefazMs = checkout.sefaz.MeanHandlingMicroseconds() / 1000;
  const double nfceMs = std::chrono::duration<double, std::milli>(checkout.timed->elapsed - firstNfce).count() / sales;
  state.counters["items"] = kItems;
  state.counters["requests_per_sale"] = requests / sales;
  state.counters["sefaz_ms_per_request"] = sefazMs;
  state.counters["nfce_ms"] = nfceMs;
  state.counters["checkout_ms"] = nfceMs - sefazMs * requests / sales;
  state.counters["commits"] = static_cast<double>(counts.commits) / sales;
  state.counters["prepares"] = static_cast<double>(counts.prepares) / sales;
  state.counters["synced_writes"] = static_cast<double>(counts.syncedWrites) / sales;
  state.counters["handshakes"] = handshakes / sales;
}
BENCHMARK(BM_F2NfceSaleOf20ItemsToTheAuthorisedSavedSale)
    ->ArgNames({"danfce", "away_ms"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 60})
    ->Unit(benchmark::kMillisecond);

// F2 of the rung-up sale while SEFAZ authorises the document but its answer is lost and its
// query fails: the sale ends with its NFC-e pending.
bool F2LeavingTheNfcePending(Checkout& checkout, std::string& failure) {
  const auto script = [](std::string_view service, sefaz_standin::Scripted what, int times) {
    sefaz_standin::Script script;
    script.service = std::string(service);
    script.what = what;
    script.times = times;  // 0: every request
    return script;
  };
  sefaz_standin::Sefaz& services = checkout.sefaz.Services();
  services.AddScript(script(sefaz_standin::service::kAuthorisation, sefaz_standin::Scripted::Drop, 1));
  services.AddScript(script(sefaz_standin::service::kConsult, sefaz_standin::Scripted::Fault, 0));
  checkout.prompter.answers = {false};  // Imprimir Cupom?
  checkout.finisher->btnF2Click();
  services.ClearScripts();
  checkout.prompter.errors.clear();
  // The sale stays on the screen while its NFC-e is unknown; the next one starts anew.
  checkout.screen.iniciar_venda();
  if (app::NfcePendingJournal(checkout.shop.Path()).Chaves().size() == 1) return true;
  failure = "the NFC-e was not left pending";
  return false;
}

void BM_SettlingOfAnNfceWhoseAnswerWasLost(benchmark::State& state) {
  const bool digest = state.range(0) != 0;
  Checkout checkout(0);
  std::string failure;
  for (auto _ : state) {
    state.PauseTiming();
    checkout.RingUp();
    if (!F2LeavingTheNfcePending(checkout, failure)) {
      state.SkipWithError(failure.c_str());
      return;
    }
    if (!digest) checkout.connection.Execute("UPDATE nfce SET cup_nfce_resumo = NULL");
    state.ResumeTiming();
    checkout.nfce->ResolverPendentes();
    state.PauseTiming();
    if (!app::NfcePendingJournal(checkout.shop.Path()).Chaves().empty()) {
      state.SkipWithError("the pending NFC-e was not settled");
      return;
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SettlingOfAnNfceWhoseAnswerWasLost)->ArgName("digest")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// An answer no reader takes: 64 KiB of text in the envelope's Body (answer:0), or an HTTP 502
// with a web page of 512 KiB (answer:1), which the transport keeps whole.
sefaz_standin::Reply AnswerWithoutReading(bool errorPage) {
  if (!errorPage) return sefaz_standin::Envelope(std::string(64 * 1024, 'x'));
  sefaz_standin::Reply reply;
  reply.status = 502;
  reply.headers = {{"Content-Type", "text/html"}};
  reply.body = "<html><head><title>502 Bad Gateway</title></head><body>";
  while (reply.body.size() < 512 * 1024) reply.body += "<p>O servidor de origem não respondeu a tempo.</p>\n";
  reply.body += "</body></html>";
  return reply;
}

// The settling of a pending NFC-e whose query SEFAZ answers with what no reader takes, as
// every start and every F2 runs it while the document stays pending: the query sent, its
// failure named to the operator and written, with the answer's bytes, to the error log. The
// document stays pending, and each iteration settles it again.
void BM_FailedSettlingOfAnAnswerWithoutReading(benchmark::State& state) {
  Checkout checkout(0);
  std::string failure;
  checkout.RingUp();
  if (!F2LeavingTheNfcePending(checkout, failure)) {
    state.SkipWithError(failure.c_str());
    return;
  }
  const sefaz_standin::Reply answer = AnswerWithoutReading(state.range(0) != 0);
  for (const auto& [path, route] : sefaz_standin::ServedPaths())
    if (route.service == sefaz_standin::service::kConsult)
      checkout.sefaz.Server().Handle(path, sefaz_standin::Always(answer));
  for (auto _ : state) {
    checkout.nfce->ResolverPendentes();
    state.PauseTiming();
    const bool told = checkout.prompter.errors.size() == 1;
    checkout.prompter.errors.clear();
    if (!told || app::NfcePendingJournal(checkout.shop.Path()).Chaves().size() != 1) {
      state.SkipWithError("the failure was not told once, or the NFC-e did not stay pending");
      return;
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FailedSettlingOfAnAnswerWithoutReading)->ArgName("answer")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
