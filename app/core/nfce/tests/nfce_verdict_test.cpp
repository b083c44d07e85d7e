// SEFAZ's verdict on a document (authorised: 100, 150; denied: 110, 301, 302) is never a
// refusal. Its protocol taken, the sale ends authorised or denied; not taken (its reason holds a
// line separator, which the nfeProc's schema refuses), the sale keeps its number and key, the
// document stays pending, the operator reads what SEFAZ answered and why it was not taken, and
// the next F2 settles it by the query of its key once SEFAZ's answer can be taken, never sending
// its key again.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/core/nfce/tests/nfce_issue_fixture.h"
#include "nfe/sefaz_status.h"

namespace nfce_test {
namespace {

using sefaz_standin::AnswerEdit;

// The next answer of `service` with `edits`.
Script Forged(std::string_view service, std::vector<AnswerEdit> edits) {
  Script script = OnService(service, Scripted::Forge);
  script.edits = std::move(edits);
  return script;
}

TEST_F(NfceIssueTest, SefazsVerdictIsNeverARefusalWhetherItsProtocolIsTakenOrNot) {
  const std::string separated = "Motivo\u2028da SEFAZ";
  const struct {
    int cStat;
    const char* status;  // the sale's once its protocol, or its query's (the stand-in records 150 as 100), is taken
  } verdicts[] = {
      {100, "Autorizado"}, {150, "Autorizado"}, {110, "Denegado"}, {301, "Denegado"}, {302, "Denegado"},
  };
  for (const auto& verdict : verdicts) {
    for (const bool taken : {true, false}) {
      const std::string cStat = std::to_string(verdict.cStat);
      SCOPED_TRACE(cStat + (taken ? ", its protocol taken" : ", its protocol not taken"));
      Item(1, "16.2", 1);
      const int sale = screen.venda.cupId;
      const int number = NextNumber();
      if (nfe::Denied(verdict.cStat)) sefaz->Services().AddScript(OnAuthorisation(Scripted::Deny, verdict.cStat));
      std::vector<AnswerEdit> protocol;
      if (verdict.cStat == 150) protocol.push_back({"protNFe/infProt/cStat", cStat});
      if (!taken) protocol.push_back({"protNFe/infProt/xMotivo", separated});
      sefaz->Services().AddScript(Forged(sefaz_standin::service::kAuthorisation, protocol));
      // The query's answer carries the same protocol, not taken either.
      if (!taken)
        sefaz->Services().AddScript(Forged(sefaz_standin::service::kConsult, {{"protNFe/infProt/xMotivo", separated}}));
      prompter.errors.clear();
      FinishWithCpf("DINHEIRO", "16,20");
      sefaz->Services().ClearScripts();

      const std::string key = Row(sale)(0, "CUP_NFCE_CHAVE").AsString();
      ASSERT_EQ(key.size(), 44u) << Errors();
      EXPECT_EQ(Row(sale)(0, "CUP_NOTA").AsInteger(), number);
      EXPECT_EQ(NextNumber(), number + 1);
      EXPECT_EQ(FreeNumbers(), 0) << "SEFAZ's verdict uses the number up";
      if (taken) {
        EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), verdict.status) << Errors();
        EXPECT_NE(SavedXml(key).find("<cStat>" + cStat + "</cStat>"), std::string::npos);
        EXPECT_TRUE(Pending().empty());
        EXPECT_GT(screen.venda.cupId, sale);
        continue;
      }
      EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Emitido") << Errors();
      EXPECT_EQ(Pending(), std::vector<std::string>{key});
      EXPECT_EQ(screen.venda.cupId, sale) << "the sale stays open";
      const std::string told = "Falha na Imprimir NFCe\r\nNFC-e " + key + ": a SEFAZ respondeu ao envio " + cStat +
                               " - Motivo da SEFAZ, e a resposta não foi aceita: ";
      ASSERT_EQ(prompter.errors.size(), 3u) << Errors();
      EXPECT_TRUE(prompter.errors[1].starts_with(told)) << prompter.errors[1];
      EXPECT_NE(prompter.errors[1].find("não segue o leiaute"), std::string::npos) << prompter.errors[1];
      EXPECT_TRUE(prompter.errors[1].ends_with("; será consultada de novo")) << prompter.errors[1];
      EXPECT_EQ(prompter.errors[2], "Falha ao Emitir NFCe!");

      // The next F2 asks SEFAZ about the key, whose answer is taken now.
      prompter.errors.clear();
      FinishWithCpf("DINHEIRO", "16,20");
      EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), verdict.status) << Errors();
      EXPECT_EQ(Row(sale)(0, "CUP_NFCE_CHAVE").AsString(), key);
      EXPECT_EQ(Row(sale)(0, "CUP_NOTA").AsInteger(), number);
      EXPECT_EQ(NextNumber(), number + 1);
      EXPECT_EQ(FreeNumbers(), 0);
      EXPECT_TRUE(Pending().empty());
      EXPECT_EQ(Errors().find("Duplicidade"), std::string::npos) << Errors();
      EXPECT_GT(screen.venda.cupId, sale);
    }
  }
}

}  // namespace
}  // namespace nfce_test
