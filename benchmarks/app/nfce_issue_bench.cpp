// F2 of a 20-item sale with the buyer's CPF on the demo shop, from the payments given to
// the authorised sale saved: the NFC-e built from the sale's rows, numbered on the sale
// row, signed, validated and journaled, sent over TLS to the stand-in SEFAZ on loopback,
// the row's status and the authorised XML written, the stock posted and the next sale
// opened; with the DANFCe written as a PDF too (danfce:1). Beside the time per sale, the
// stand-in's own handling time per request (its schema, signature and QR checks) and the
// sale's time without it: the checkout's share.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <memory>
#include <string>

#include "app/core/error_log.h"
#include "app/core/nfce_issuer.h"
#include "app/core/sale_finisher.h"
#include "app/core/sale_items.h"
#include "app/core/sale_screen.h"
#include "app/core/tef_terminal.h"
#include "app/core/tests/demo_shop_fixture.h"
#include "app/core/tests/recording_prompter.h"
#include "app/core/ticket.h"
#include "nfe/danfce_fortes.h"
#include "nfe/nota_fiscal.h"
#include "testsupport/checkout_load/cash_payment.h"

namespace {

constexpr int kItems = 20;

class NoChooser : public ProductChooser {
 public:
  std::optional<ProductRow> Choose(const db::ResultSet&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
};

// A sale with an NFC-e prints no ticket.
class NoTicket : public app::TicketPrinter {
 public:
  void Imprimir(const app::TicketData&) override {}
};

struct Checkout {
  demo_test::DemoShopCopy shop;
  demo_test::DemoSefaz sefaz{shop.Path()};
  db::Connection connection;
  RecordingPrompter prompter;
  ErrorLog errorLog{shop.Path(), prompter};
  NoChooser chooser;
  CurrentOperator operador{1, "CAIXA1"};
  SaleScreen screen{connection, errorLog, prompter, chooser, operador};
  testsupport::CashPayment payments{prompter};
  NoTicket ticket;
  app::NoTefTerminal tef{prompter};
  std::unique_ptr<app::ZOViNfceIssuer> nfce;
  std::unique_ptr<app::SaleFinisher> finisher;

  Checkout() {
    connection.Open(shop.Database());
    nfce = std::make_unique<app::ZOViNfceIssuer>(connection, errorLog, shop.Path());
    nfce->ZOViNFeDANFCeFortes1().SetPathPDF(shop.File("pdf"));
    nfce->imprimirDANFCe = [](NotaFiscal& nota) { nota.ImprimirPDF(); };
    finisher = std::make_unique<app::SaleFinisher>(screen, connection, errorLog, prompter, shop.Path(),
                                                   app::SaleEnd{payments, ticket, *nfce, tef});
    screen.iniciar_venda();
  }

  // Twenty products of the demo shop, one to three of each, with the buyer's CPF.
  void RingUp() {
    for (int i = 0; i < kItems; ++i) {
      InserirItem(connection, {screen.venda.cupId, screen.venda.cupPedido, 1 + i,
                               util::Currency::Parse("7.49") + util::Currency::FromInt(i % 5),
                               static_cast<double>(1 + i % 3)});
    }
    screen.calcular_total();
    screen.lblDocumento = "52998224725";
    screen.lblNFCe = "SIM";
  }
};

void BM_F2NfceSaleOf20ItemsToTheAuthorisedSavedSale(benchmark::State& state) {
  const bool danfce = state.range(0) != 0;
  Checkout checkout;
  std::chrono::steady_clock::duration elapsed{};
  for (auto _ : state) {
    state.PauseTiming();
    checkout.RingUp();
    const int open = checkout.screen.venda.cupId;
    checkout.prompter.answers = {danfce};  // Imprimir Cupom?
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    checkout.finisher->btnF2Click();
    elapsed += std::chrono::steady_clock::now() - start;
    state.PauseTiming();
    if (checkout.screen.venda.cupId == open || !checkout.prompter.errors.empty())
      state.SkipWithError(checkout.prompter.errors.empty() ? "the sale did not end"
                                                           : checkout.prompter.errors.front().c_str());
    state.ResumeTiming();
  }
  const double sales = static_cast<double>(state.iterations());
  const double requests = checkout.sefaz.Server().RequestCount();
  const double sefazMs = checkout.sefaz.MeanHandlingMicroseconds() / 1000;
  const double saleMs = std::chrono::duration<double, std::milli>(elapsed).count() / sales;
  state.counters["items"] = kItems;
  state.counters["requests_per_sale"] = requests / sales;
  state.counters["sefaz_ms_per_request"] = sefazMs;
  state.counters["checkout_ms"] = saleMs - sefazMs * requests / sales;
}
BENCHMARK(BM_F2NfceSaleOf20ItemsToTheAuthorisedSavedSale)
    ->ArgName("danfce")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
