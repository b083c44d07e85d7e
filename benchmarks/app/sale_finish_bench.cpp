// F2 to the next sale on the embedded demo shop: a cash sale of 20 items paid with change,
// its receivable, the sale row, the non-fiscal ticket written as a PDF, the stock posting
// of every item with its history row and the next sale opened. The ticket's fixed wait of
// 1.5 s before printing runs on a fake clock, so the figure is the checkout's own work.
// Also the sale screen's code field on the same shop: a code typed and the field left, the
// product looked up, shown in the fields and sold at once, the grid and the total read again;
// a new sale every 20 items, outside the figure.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/core/common/error_log.h"
#include "app/core/finish/payment_screen.h"
#include "app/core/finish/sale_finisher.h"
#include "app/core/finish/tef_terminal.h"
#include "app/core/nfce/nfce_issuer.h"
#include "app/core/sale/sale_items.h"
#include "app/core/sale/sale_screen.h"
#include "app/core/tests/fake_chooser.h"
#include "app/core/tests/open_register.h"
#include "app/core/tests/recording_prompter.h"
#include "app/ui/finish/ticket_printer.h"
#include "testsupport/checkout_load/cash_payment.h"
#include "testsupport/fake_timing.h"
#include "testsupport/firebird_db.h"
#include "testsupport/temp_dir.h"

namespace {

constexpr int kItems = 20;

struct Checkout {
  testsupport::FirebirdDb database{{testsupport::FirebirdDb::DemoScript()}};
  testsupport::TempDir shop;
  db::Connection connection;
  RecordingPrompter prompter;
  ErrorLog errorLog{shop.Path(), prompter};
  FakeChooser chooser;
  CurrentOperator operador{1, "CAIXA1"};
  SaleScreen screen{connection, errorLog, prompter, chooser, operador};
  testsupport::CashPayment payments{prompter};
  app::QtTicketPrinter ticket;
  app::NoNfceIssuer nfce{errorLog};
  app::NoTefTerminal tef{prompter};
  std::unique_ptr<app::SaleFinisher> finisher;

  Checkout() {
    connection.Open(database.Params());
    ticket.SetPdfOutput(shop.File("ticket.pdf"));
    finisher = std::make_unique<app::SaleFinisher>(screen, connection, errorLog, prompter, shop.Path(),
                                                   app::SaleEnd{payments, ticket, nfce, tef});
    screen.iniciar_venda();
  }

  void RingUp(int first) {
    for (int i = 0; i < kItems; ++i) {
      const int proId = 1 + (first + i) % 400;
      InserirItem(connection,
                  {screen.venda.cupId, screen.venda.cupPedido, proId,
                   util::Currency::Parse("7.49") + util::Currency::FromInt(i % 5), static_cast<double>(1 + i % 3)});
    }
    screen.calcular_total();
  }
};

void BM_F2CashSaleWithTicketToPdf(benchmark::State& state) {
  testsupport::ScopedFakeTiming timing;
  Checkout checkout;
  int sale = 0;
  for (auto _ : state) {
    state.PauseTiming();
    checkout.RingUp(sale * kItems);
    const int open = checkout.screen.venda.cupId;
    state.ResumeTiming();
    checkout.finisher->btnF2Click();
    state.PauseTiming();
    if (checkout.screen.venda.cupId == open || !checkout.prompter.errors.empty()) {
      state.SkipWithError("the sale did not end");
    }
    ++sale;
    state.ResumeTiming();
  }
  state.counters["items"] = kItems;
}
BENCHMARK(BM_F2CashSaleWithTicketToPdf)->Unit(benchmark::kMillisecond);

void BM_CodeFieldSellsAnItem(benchmark::State& state) {
  Checkout checkout;
  OpenRegister(checkout.connection, 1);
  SaleScreen& screen = checkout.screen;
  int n = 0;
  for (auto _ : state) {
    if (n > 0 && n % kItems == 0) {
      state.PauseTiming();
      screen.iniciar_venda();
      state.ResumeTiming();
    }
    screen.entrada.codigo = std::to_string(1 + n++ % 40);
    screen.edtCod_ProdutoExit();
  }
  if (!checkout.prompter.errors.empty() || !checkout.prompter.warnings.empty()) {
    state.SkipWithError("an item was refused");
  }
}
BENCHMARK(BM_CodeFieldSellsAnItem)->Unit(benchmark::kMicrosecond);

}  // namespace
