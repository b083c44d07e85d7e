#pragma once
// A sale on a copy of the demo shop, finished with F2 with the buyer's CPF and issued as an
// NFC-e against the stand-in SEFAZ through the real NF-e component, with the readings of
// what it left: the sale row, the numbers, the saved XML and the journal of pending
// documents; the stand-in scripted per service.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/core/nfce/nfce_pending.h"
#include "app/core/tests/demo_issue_fixture.h"
#include "nfe/nfe_component.h"
#include "standins/sefaz/service_table.h"
#include "util/files.h"

namespace nfce_test {

using sefaz_standin::Script;
using sefaz_standin::Scripted;

inline constexpr const char* kCpf = "52998224725";

using demo_test::OnService;

// A script of the stand-in for the next authorisation request.
inline Script OnAuthorisation(Scripted what, int cStat = 0) {
  return OnService(sefaz_standin::service::kAuthorisation, what, cStat);
}

class NfceIssueTest : public DemoIssueFixture {
 protected:
  explicit NfceIssueTest(bool sefazRunning = true) : DemoIssueFixture(sefazRunning) {}

  // F2 with the buyer's CPF (an NFC-e), printing, each method given its typed answers in
  // turn (the value, then the installments where the method asks for them).
  using Given = std::vector<std::pair<std::string, std::vector<std::string>>>;
  void FinishWithCpf(const Given& given) {
    screen.lblDocumento = kCpf;
    screen.issuesNfce = true;
    payments.script = [=, this](app::PaymentScreen& tela) {
      for (const auto& [method, answers] : given) {
        for (std::size_t i = 0; i < tela.clbPagamentos.size(); ++i) {
          if (tela.clbPagamentos[i] != method) continue;
          prompter.inputs.insert(prompter.inputs.end(), answers.begin(), answers.end());
          tela.clbPagamentosClickCheck(i, true);
        }
      }
      tela.Finalizar1Click();
    };
    prompter.answers = {true};  // Imprimir Cupom?
    finisher.btnF2Click();
  }
  void FinishWithCpf(const std::string& method, const std::string& value) { FinishWithCpf({{method, {value}}}); }

  // A sale finished with F2 whose document stays pending: the answer lost (or, with
  // Scripted::Fault, the document never taken by SEFAZ), the query failing.
  int SellPending(Scripted authorisation = Scripted::Drop) {
    screen.iniciar_venda();
    Item(1, "16.2", 1);
    const int sale = screen.venda.cupId;
    sefaz->Services().AddScript(OnAuthorisation(authorisation));
    Script consultDown = OnService(sefaz_standin::service::kConsult, Scripted::Fault);
    consultDown.times = 0;
    sefaz->Services().AddScript(consultDown);
    FinishWithCpf("DINHEIRO", "16,20");
    sefaz->Services().ClearScripts();
    return sale;
  }

  // Every update of a sale row that meets `condition` fails with `message`, as a statement
  // failing in the middle of a transaction.
  void FailSaleUpdatesWhen(const std::string& condition, const std::string& message) {
    connection.Execute("CREATE EXCEPTION E_TESTE '" + message + "'");
    connection.Execute("CREATE TRIGGER T_TESTE FOR NFCE BEFORE UPDATE AS BEGIN IF (" + condition +
                       ") THEN EXCEPTION E_TESTE; END");
  }
  db::ResultSet Row(int cupId) {
    return connection.Execute("SELECT cup_status, cup_nota, cup_nfce_chave, cup_tot_troco FROM nfce WHERE cup_id = ?",
                              {cupId});
  }
  int NextNumber() {
    return static_cast<int>(connection.Execute("SELECT nfce_nota FROM configuracao_2")(0, "NFCE_NOTA").AsInteger());
  }
  std::int64_t FreeNumbers() {
    return connection.Execute("SELECT COUNT(*) AS n FROM nfce_numero_livre")(0, "N").AsInteger();
  }
  std::string SavedXml(const std::string& key) {
    const std::string file = shop.File("NFCe/XML/" + key + "-nfe.xml");
    return util::FileExists(file) ? util::ReadTextFile(file) : std::string();
  }
  std::vector<std::string> Pending() { return app::NfcePendingJournal(shop.Path()).Chaves(); }
  // The consults of `key` SEFAZ received.
  std::int64_t ConsultsOf(const std::string& key) {
    const std::vector<sefaz_standin::Request> requests = sefaz->Server().Requests();
    return std::count_if(requests.begin(), requests.end(), [&](const sefaz_standin::Request& request) {
      return request.body.find("consSitNFe") != std::string::npos && request.body.find(key) != std::string::npos;
    });
  }
};

}  // namespace nfce_test
