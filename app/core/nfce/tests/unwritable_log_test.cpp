// An error log that cannot be written decides nothing. Every road that reports through it is
// run on a fresh copy of the demo shop with the stand-in SEFAZ, once with a log that takes its
// lines and once with the log a folder, a read-only file and on a full disk (made so as the
// road begins): each ends as it does with the log written (the sales' rows, keys and numbers,
// the NFC-e counter and the numbers given back, the journal of pending documents, the register's
// movements, the login's state, what the operator is told, nothing raised), and the operator is
// told once that the log could not be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/cash/cash_register.h"
#include "app/core/cash/tests/scripted_cash_forms.h"
#include "app/core/nfce/tests/nfce_issue_fixture.h"
#include "app/core/sale/operation_permissions.h"
#include "app/core/sale/tests/scripted_release.h"
#include "app/core/sales_list/nfce_cancellation.h"
#include "app/core/start/login_screen.h"
#include "app/core/start/shop_connections.h"
#include "app/core/tests/outside_answers.h"
#include "app/core/tests/unwritable_log.h"
#include "util/ini_file.h"

namespace {

using nfce_test::OnAuthorisation;
using nfce_test::Scripted;
using Facts = std::vector<std::string>;

// The NFC-e issue tests' fixture as a checkout of its own, built anew for each run on a fresh
// copy of the demo shop, so that runs of one road start alike and end alike but for the log. It
// is no test itself: its body is empty.
class Till : public nfce_test::NfceIssueTest {
 public:
  void TestBody() override {}

  // A road: what it sets up, `breakLog` as it begins, then the road; what it left.
  using Road = Facts (Till::*)(const std::function<void()>& breakLog);

  // The road run, anything it raised a fact too; then what the operator was told.
  Facts Run(Road road, const std::function<void()>& breakLog) {
    Facts facts;
    try {
      facts = (this->*road)(breakLog);
    } catch (const std::exception& e) {
      facts.push_back(std::string("levantou: ") + e.what());
    }
    for (const std::string& error : prompter.errors) facts.push_back("erro: " + error);
    for (const std::string& warning : prompter.warnings) facts.push_back("aviso: " + warning);
    for (const std::string& info : prompter.infos) facts.push_back("informação: " + info);
    return facts;
  }
  const std::string& LogFile() const { return errorLog.FileName(); }

  Facts F2AuthorisedItsDanfceNotPrinted(const std::function<void()>& breakLog) {
    issuer.imprimirDANFCe = [](NotaFiscal&) { throw std::runtime_error("impressora desligada"); };
    return F2(breakLog);
  }
  Facts F2Refused(const std::function<void()>& breakLog) {
    util::IniFile(shop.File("NFCe/NFCe.ini")).WriteString("Geral", "Token", "OUTRO0123456789ABCDEF0123456789ABCD");
    return F2(breakLog);
  }
  Facts F2Denied(const std::function<void()>& breakLog) {
    sefaz->Services().AddScript(OnAuthorisation(Scripted::Deny, 302));
    return F2(breakLog);
  }
  // The send fails and the query does not know the key: the number goes back.
  Facts F2NeverReachedSefaz(const std::function<void()>& breakLog) {
    sefaz->Services().AddScript(OnAuthorisation(Scripted::Fault));
    return F2(breakLog);
  }
  // The answer lost and the query failing: the document stays pending.
  Facts F2Pending(const std::function<void()>& breakLog) {
    breakLog();
    const int sale = SellPending();
    return Sales({sale});
  }
  // Two documents pending; the query of the first fails, the second settles.
  Facts Settling(const std::function<void()>& breakLog) {
    const int first = SellPending();
    const int second = SellPending();
    sefaz->Services().AddScript(nfce_test::OnService(sefaz_standin::service::kConsult, Scripted::Fault));
    prompter.errors.clear();
    breakLog();
    issuer.ResolverPendentes();
    return Sales({first, second});
  }
  // The cancellation refused, and the query of its key answered with a web page.
  Facts CancellationRefused(const std::function<void()>& breakLog) {
    Item(1, "16.2", 1);
    const int sale = screen.venda.cupId;
    FinishWithCpf("DINHEIRO", "16,20");
    const db::ResultSet row =
        connection.Execute("SELECT cup_nota, cup_nfce_chave, cup_dta_emissao FROM nfce WHERE cup_id = ?", {sale});
    sefaz_standin::Script refused = nfce_test::OnService(sefaz_standin::service::kEvents, Scripted::Forge);
    refused.edits = {{"retEvento/infEvento/cStat", "222"}, {"retEvento/infEvento/xMotivo", "Rejeicao: teste"}};
    sefaz->Services().AddScript(refused);
    const demo_test::AnswerWithoutReading page = demo_test::AnswersWithoutReading().front();
    demo_test::AnswerAs(sefaz->Server(), {sefaz_standin::service::kConsult}, page);
    prompter.errors.clear();
    breakLog();
    const app::NfceCancellation cancellation =
        app::CancelarNFCe(issuer, row(0, "CUP_NFCE_CHAVE").AsString(), static_cast<int>(row(0, "CUP_NOTA").AsInteger()),
                          row(0, "CUP_DTA_EMISSAO").AsDateTime());
    Facts facts = Sales({sale});
    facts.push_back("cancelamento " + std::to_string(static_cast<int>(cancellation.answer)) + ": " +
                    cancellation.motivo);
    return facts;
  }
  // A withdrawal the supervisor released, whose slip the printer fails.
  Facts WithdrawalItsSlipNotPrinted(const std::function<void()>& breakLog) {
    connection.Execute(
        "INSERT INTO mov_caixa (ven_id, mcx_dta_movimento, mcx_descricao, mcx_saldo_atual) VALUES (1, ?, ?, ?)",
        {util::Now(), "ABERTURA CAIXA", util::Currency::FromInt(50)});
    ScriptedRelease release;
    release.logins = {{"SUPERVISOR", "9999"}};
    app::OperationPermissions permissoes{connection, operador, prompter, errorLog, release};
    ScriptedReason motivo;
    ScriptedCount contagem;
    KeptSlips slips;
    slips.onPrint = [] { throw std::runtime_error("impressora sem papel"); };
    app::CashRegister caixa{connection, operador, prompter, errorLog, permissoes, {motivo, contagem, slips}};
    prompter.inputs = {"30"};
    breakLog();
    caixa.btnF6Click();
    Facts facts;
    const db::ResultSet rows =
        connection.Execute("SELECT mcx_descricao, mcx_saldo_atual FROM mov_caixa ORDER BY mcx_id");
    for (std::size_t row = 0; row < rows.RowCount(); ++row)
      facts.push_back(rows(row, "MCX_DESCRICAO").AsString() + " " + rows(row, "MCX_SALDO_ATUAL").AsString());
    return facts;
  }
  // A company whose database cannot be opened.
  Facts LoginWithoutTheDatabase(const std::function<void()>& breakLog) {
    util::WriteFileAtomic(shop.File("ALIAS.INI"),
                          "[BD1]\nAliasName1=Loja\nServerName1=" + shop.File("FALTA.FDB") + "\n");
    ShopConnections conexoes(shop.Path());
    app::LoginScreen login(shop.Path(), conexoes, prompter, errorLog);
    breakLog();
    login.FormCreate();
    return {"falhaConexao " + std::to_string(login.falhaConexao),
            "camposEditaveis " + std::to_string(login.camposEditaveis)};
  }

 private:
  // F2 of a sale of one item with the buyer's CPF, SEFAZ answering as scripted.
  Facts F2(const std::function<void()>& breakLog) {
    Item(1, "16.2", 1);
    const int sale = screen.venda.cupId;
    breakLog();
    FinishWithCpf("DINHEIRO", "16,20");
    return Sales({sale});
  }
  // Each sale's row and saved XML, whether it is still open, the NFC-e counter, the numbers
  // given back and the journal.
  Facts Sales(const std::vector<int>& sales) {
    Facts facts;
    for (const int sale : sales) {
      const db::ResultSet row = Row(sale);
      const std::string key = row(0, "CUP_NFCE_CHAVE").AsString();
      facts.push_back("venda " + std::to_string(sale) + ": " + row(0, "CUP_STATUS").AsString() + " nota " +
                      row(0, "CUP_NOTA").AsString() + " chave " + key + " xml " +
                      std::to_string(!key.empty() && !SavedXml(key).empty()) +
                      (screen.venda.cupId == sale ? " aberta" : ""));
    }
    facts.push_back("próximo número " + std::to_string(NextNumber()) + ", devolvidos " + std::to_string(FreeNumbers()));
    for (const std::string& key : Pending()) facts.push_back("pendente " + key);
    return facts;
  }
};

TEST(UnwritableLogTest, EveryRoadEndsAsWithALogThatTakesItsLinesAndTellsTheFailureOnce) {
  const struct {
    const char* name;
    Till::Road road;
  } roads[] = {
      {"F2: authorised, its DANFCe not printed", &Till::F2AuthorisedItsDanfceNotPrinted},
      {"F2: refused", &Till::F2Refused},
      {"F2: denied", &Till::F2Denied},
      {"F2: never reached SEFAZ", &Till::F2NeverReachedSefaz},
      {"F2: pending", &Till::F2Pending},
      {"the settling", &Till::Settling},
      {"the cancellation event", &Till::CancellationRefused},
      {"the cash register", &Till::WithdrawalItsSlipNotPrinted},
      {"the login", &Till::LoginWithoutTheDatabase},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    Facts written;
    {
      Till till;
      std::size_t before = 0;
      written = till.Run(road.road, [&] {
        before = util::FileExists(till.LogFile()) ? util::ReadFileBytes(till.LogFile()).size() : 0;
      });
      ASSERT_GT(util::ReadFileBytes(till.LogFile()).size(), before) << "the road writes no line to the log";
    }
    for (const demo_test::UnwritableLog& log : demo_test::UnwritableLogs()) {
      SCOPED_TRACE(log.name);
      Till till;
      Facts facts = till.Run(road.road, [&] { demo_test::MakeUnwritable(till.LogFile(), log.failure); });
      const auto told = std::stable_partition(facts.begin(), facts.end(), [&](const std::string& fact) {
        return !fact.starts_with("erro: ") || !demo_test::TellsTheLogWasNotWritten(fact.substr(6), till.LogFile());
      });
      EXPECT_EQ(facts.end() - told, 1) << "told that the log was not written";
      facts.erase(told, facts.end());
      EXPECT_EQ(facts, written);
    }
  }
}

}  // namespace
