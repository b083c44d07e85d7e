#pragma once
// The end of a sale on a copy of the demo shop with the checkout's own NFC-e issuer: the
// sale screen with its F2, the payments, ticket and TEF answered by scripts, and the NFC-e
// sent over TLS to the stand-in SEFAZ (started with the shop's scenario, `scenario`
// appended to it, unless SEFAZ is to be down), its DANFCe written as a PDF into the
// shop's "pdf" folder.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "app/core/finish/sale_finisher.h"
#include "app/core/nfce/nfce_issuer.h"
#include "app/core/tests/demo_shop_fixture.h"
#include "app/core/tests/fake_chooser.h"
#include "app/core/tests/recording_prompter.h"
#include "app/core/tests/sale_end_fixture.h"
#include "nfe/danfce/danfce_fortes.h"
#include "nfe/nota_fiscal.h"
#include "standins/sefaz/scripts.h"
#include "util/files.h"

namespace demo_test {

// A script of the stand-in for the next request of `service`.
inline sefaz_standin::Script OnService(std::string_view service, sefaz_standin::Scripted what, int cStat = 0) {
  sefaz_standin::Script script;
  script.what = what;
  script.cStat = cStat;
  script.service = std::string(service);
  script.times = 1;
  return script;
}

}  // namespace demo_test

class DemoIssueFixture : public ::testing::Test {
 protected:
  explicit DemoIssueFixture(bool sefazRunning = true, const std::string& scenario = {}) {
    if (!scenario.empty()) util::AppendToFile(shop.File("SEFAZ/cenario.txt"), scenario);
    if (sefazRunning) sefaz.emplace(shop.Path());
    connection.Open(shop.Database());
    issuer.ZOViNFeDANFCeFortes1().SetPathPDF(shop.File("pdf"));
    issuer.imprimirDANFCe = [](NotaFiscal& nota) { nota.ImprimirPDF(); };
    screen.iniciar_venda();
  }

  void Item(int proId, const char* price, double quantity) { AddSaleItem(connection, screen, proId, price, quantity); }
  double Stock(int proId) { return StockOf(connection, proId); }
  std::string Errors() const {
    std::string text;
    for (const std::string& error : prompter.errors) text += error + "\n";
    return text;
  }

  demo_test::DemoShopCopy shop;
  std::optional<demo_test::DemoSefaz> sefaz;
  db::Connection connection;
  RecordingPrompter prompter;
  ErrorLog errorLog{shop.Path(), prompter};
  FakeChooser chooser;
  CurrentOperator operador{1, "CAIXA1"};
  SaleScreen screen{connection, errorLog, prompter, chooser, operador};
  ScriptedPayments payments;
  KeptTickets tickets;
  ChosenTef tef;
  TZOViNFeDANFCeFortes danfce;
  app::ZOViNfceIssuer issuer{connection, errorLog, shop.Path(), danfce};
  app::SaleFinisher finisher{screen, connection, errorLog, prompter, shop.Path(), {payments, tickets, issuer, tef}};
};
