// A protocol a pending file brings decides nothing: only SEFAZ's answer to the query of the key
// just made settles a sale, and only when that answer and its protocol say the same. Someone who
// can write the shop's folder wraps the shop's own signed document, pending on a sale row
// recorded without the text's digest (as an earlier release left it), in an nfeProc with a
// made-up protocol, or puts that protocol inside the document after its signature; SEFAZ, on
// the shop's database on a Firebird server, does not know the key, is out of service or
// authorised it. No sale is authorised, denied or loses its key on the file's word: the
// nfeProc's document is queried for and the query's answer settles it with SEFAZ's own
// protocol, a document with anything inside it besides its own parts is told once per start
// and SEFAZ is not asked about it. The nfeProc an earlier release
// wrote over the pending file of a sale SEFAZ authorised settles at the first start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/nfce/tests/nfce_issue_fixture.h"
#include "testsupport/firebird_db.h"
#include "testsupport/firebird_server.h"
#include "util/files.h"

namespace nfce_test {
namespace {

// The protNFe a forger makes up for the signed `document` of `key`: status `cStat`, the
// document's own digest, a protocol number SEFAZ never gave.
std::string MadeUpProtocol(const std::string& document, const std::string& key, int cStat) {
  const std::size_t digest = document.find("<DigestValue>") + 13;
  return "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFCE_PL_009_V400</verAplic><chNFe>" + key +
         "</chNFe><dhRecbto>2026-12-14T10:00:00-03:00</dhRecbto><nProt>135269999999999</nProt><digVal>" +
         document.substr(digest, document.find("</DigestValue>") - digest) + "</digVal><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>";
}

// The document and the protocol in one nfeProc, as the shop's XML folder keeps an authorised one.
std::string InAnNfeProc(const std::string& document, const std::string& protocol) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
         "versao=\"4.00\">" +
         document.substr(document.find("<NFe")) + protocol + "</nfeProc>";
}

// The protocol inside the document, after its signature, which covers infNFe only.
std::string InsideTheDocument(const std::string& document, const std::string& protocol) {
  const std::size_t end = document.rfind("</NFe>");
  return document.substr(0, end) + protocol + document.substr(end);
}

class PendingProtocolTest : public NfceIssueTest {
 protected:
  PendingProtocolTest()
      : database(server.CreateDatabase(shop.File("SERVIDOR.FDB"), {testsupport::FirebirdDb::DemoScript()})) {
    connection.Open(database);
    screen.iniciar_venda();
  }
  // The server may stop with this fixture: the checkout's connection closes first.
  ~PendingProtocolTest() override { connection.Close(); }

  std::int64_t ReportsContaining(const std::string& part) {
    return std::count_if(prompter.errors.begin(), prompter.errors.end(),
                         [&](const std::string& error) { return error.find(part) != std::string::npos; });
  }

  testsupport::FirebirdServer server;
  db::ConnectionParams database;
};

// The document with a value of its first item changed after signing, its signature kept.
std::string WithAValueChanged(const std::string& document) {
  const std::size_t value = document.find("<vProd>16.20</vProd>");
  return document.substr(0, value) + "<vProd>99.99" + document.substr(value + 12);
}

std::string AChangedDocumentInAnNfeProc(const std::string& document, const std::string& protocol) {
  return InAnNfeProc(WithAValueChanged(document), protocol);
}

TEST_F(PendingProtocolTest, AProtocolAPendingFileBringsDecidesNothing) {
  const struct {
    const char* name;
    std::string (*forge)(const std::string& document, const std::string& protocol);
    const char* refusal;  // what the report of a file refused unread by SEFAZ says; none: the query settles it
  } files[] = {
      {"an nfeProc", InAnNfeProc, nullptr},
      {"an nfeProc of the document changed", AChangedDocumentInAnNfeProc, "não confere com a assinatura dela"},
      {"the protocol inside the document", InsideTheDocument,
       "não pôde ser lido: XML da NF-e com <protNFe> do namespace \"http://www.portalfiscal.inf.br/nfe\" em <NFe>"},
  };
  enum class Sefaz { Unknown, OutOfService, Authorised };
  const struct {
    const char* name;
    Sefaz sefaz;  // what SEFAZ has of the key: nothing (217), out of service (108), authorised (100)
  } queries[] = {{"217", Sefaz::Unknown}, {"108", Sefaz::OutOfService}, {"100", Sefaz::Authorised}};
  const app::NfcePendingJournal journal(shop.Path());
  for (const auto& file : files) {
    for (const int madeUp : {100, 302, 101}) {
      for (const auto& query : queries) {
        SCOPED_TRACE(std::string(file.name) + ", made-up " + std::to_string(madeUp) + ", query " + query.name);
        // A document SEFAZ never got, or one it authorised whose answer was lost.
        const int sale = SellPending(query.sefaz == Sefaz::Authorised ? Scripted::Drop : Scripted::Fault);
        connection.Execute("UPDATE nfce SET cup_nfce_resumo = NULL WHERE cup_id = ?", {sale});
        const std::string key = Row(sale)(0, "CUP_NFCE_CHAVE").AsString();
        ASSERT_EQ(Pending(), std::vector<std::string>{key}) << Errors();
        const std::string path = journal.Arquivo(key);
        const std::string document = util::ReadTextFile(path);
        const std::string forged = file.forge(document, MadeUpProtocol(document, key, madeUp));
        util::WriteFileAtomic(path, forged);
        const std::int64_t number = Row(sale)(0, "CUP_NOTA").AsInteger();
        const std::int64_t freeNumbers = FreeNumbers();
        const double stock = Stock(1);
        const std::int64_t consults = ConsultsOf(key);
        if (query.sefaz == Sefaz::OutOfService) {
          Script down = OnService(sefaz_standin::service::kConsult, Scripted::OutOfService, 108);
          down.times = 0;
          sefaz->Services().AddScript(down);
        }

        prompter.errors.clear();
        for (int start = 0; start < 2; ++start) {
          TZOViNFeDANFCeFortes restartedDanfce;
          app::ZOViNfceIssuer restarted(connection, errorLog, shop.Path(), restartedDanfce);
          restarted.ResolverPendentes();
          restarted.ResolverPendentes();
        }
        sefaz->Services().ClearScripts();
        if (file.refusal != nullptr) {
          EXPECT_EQ(ReportsContaining("O arquivo " + path + " da NFC-e " + key + " " + file.refusal), 2)
              << "once per start\n"
              << Errors();
          EXPECT_EQ(ConsultsOf(key), consults) << "SEFAZ is not asked about a file that is not the shop's document";
        } else {
          EXPECT_GT(ConsultsOf(key), consults);
        }
        const bool settled = file.refusal == nullptr && query.sefaz != Sefaz::OutOfService;
        if (settled && query.sefaz == Sefaz::Authorised) {
          // SEFAZ's own answer: the sale authorised by SEFAZ's protocol, never the file's.
          EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Autorizado") << Errors();
          EXPECT_NE(SavedXml(key).find("<cStat>100</cStat>"), std::string::npos);
          EXPECT_EQ(SavedXml(key).find("135269999999999"), std::string::npos) << "the made-up protocol is not kept";
          EXPECT_EQ(Stock(1), stock - 1) << "posted once";
        } else {
          EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Emitido") << Errors();
          EXPECT_TRUE(SavedXml(key).empty()) << "no nfeProc of the made-up protocol is saved";
          EXPECT_EQ(Stock(1), stock) << "no stock is posted";
        }
        if (settled && query.sefaz == Sefaz::Unknown) {
          // SEFAZ's own answer: it does not know the key, so the number goes back.
          EXPECT_TRUE(Row(sale)(0, "CUP_NFCE_CHAVE").IsNull());
          EXPECT_EQ(FreeNumbers(), freeNumbers + 1);
        } else {
          EXPECT_EQ(Row(sale)(0, "CUP_NFCE_CHAVE").AsString(), key);
          EXPECT_EQ(Row(sale)(0, "CUP_NOTA").AsInteger(), number);
          EXPECT_EQ(FreeNumbers(), freeNumbers);
        }
        if (settled) {
          EXPECT_TRUE(Pending().empty());
        } else {
          EXPECT_EQ(Pending(), std::vector<std::string>{key});
          EXPECT_TRUE(util::ReadTextFile(path) == forged) << "the file is left as it is";
        }
        if (query.sefaz == Sefaz::OutOfService && file.refusal == nullptr) {
          EXPECT_GT(ReportsContaining("NFC-e " + key +
                                      ": a SEFAZ respondeu à consulta 108 - Serviço Paralisado "
                                      "Momentaneamente (curto prazo); será consultada de novo"),
                    0)
              << Errors();
        }

        // The document as the checkout signed it back in the file, the query's answer settles it.
        if (settled) continue;
        util::WriteFileAtomic(path, document);
        prompter.errors.clear();
        issuer.ResolverPendentes();
        EXPECT_TRUE(prompter.errors.empty()) << Errors();
        EXPECT_TRUE(Pending().empty());
        if (query.sefaz == Sefaz::Authorised) {
          EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Autorizado");
        } else {
          EXPECT_TRUE(Row(sale)(0, "CUP_NFCE_CHAVE").IsNull());
          EXPECT_EQ(FreeNumbers(), freeNumbers + 1);
        }
      }
    }
  }
}

// An earlier release recorded the settling of a pending sale with the component's save of the
// nfeProc over the pending file: when recording the answer failed, SEFAZ's own nfeProc stayed
// there. Its document is the one journaled, on a row with the digest of its text and on a row
// recorded without one; SEFAZ, which authorised it, is asked again and its answer settles the
// sale at the first start, whatever protocol the file holds.
TEST_F(PendingProtocolTest, TheNfeProcAnEarlierReleaseLeftInThePendingFileSettlesAtTheFirstStart) {
  const struct {
    const char* name;
    bool withDigest;
  } rows[] = {{"a row with the digest of the text", true}, {"a row without digest", false}};
  const app::NfcePendingJournal journal(shop.Path());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    screen.iniciar_venda();
    const int sale = SellPending();  // SEFAZ authorised it; its answer was lost
    const std::string key = Row(sale)(0, "CUP_NFCE_CHAVE").AsString();
    ASSERT_EQ(Pending(), std::vector<std::string>{key}) << Errors();
    if (!row.withDigest) connection.Execute("UPDATE nfce SET cup_nfce_resumo = NULL WHERE cup_id = ?", {sale});
    const double stock = Stock(1);

    // The settling whose record fails, then the earlier release's file: SEFAZ's nfeProc over the
    // pending file, none in the XML folder.
    FailSaleUpdatesWhen("NEW.cup_status = 'Autorizado'", "sem gravar");
    issuer.ResolverPendentes();
    connection.Execute("DROP TRIGGER T_TESTE");
    connection.Execute("DROP EXCEPTION E_TESTE");
    const std::string nfeProc = SavedXml(key);
    ASSERT_NE(nfeProc.find("<cStat>100</cStat>"), std::string::npos) << Errors();
    util::WriteFileAtomic(journal.Arquivo(key), nfeProc);
    std::filesystem::remove(shop.File("NFCe/XML/" + key + "-nfe.xml"));
    ASSERT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Emitido");

    prompter.errors.clear();
    const std::int64_t consults = ConsultsOf(key);
    TZOViNFeDANFCeFortes restartedDanfce;
    app::ZOViNfceIssuer restarted(connection, errorLog, shop.Path(), restartedDanfce);
    restarted.ResolverPendentes();
    EXPECT_TRUE(prompter.errors.empty()) << Errors();
    EXPECT_EQ(ConsultsOf(key), consults + 1);
    EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Autorizado");
    EXPECT_NE(SavedXml(key).find("<cStat>100</cStat>"), std::string::npos);
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(Stock(1), stock - 1) << "posted once";
  }
}

// SEFAZ's answer to the query of a pending sale decides only when its status and the protocol of
// the key it carries give the same verdict: the pairs that disagree change nothing, are told as
// SEFAZ's answer not taken, in one sentence, and the key is asked again; the pairs that agree
// (100 and 150 both authorise) settle the sale with the protocol's own status, at F2 and at start.
TEST_F(PendingProtocolTest, AQueryAnswerDecidesOnlyWhenItsProtocolSaysTheSame) {
  const struct {
    int answer;
    int protocol;
    const char* status;  // the sale's once settled; none: it stays pending
  } pairs[] = {
      {100, 110, nullptr},      {110, 100, nullptr},      {150, 302, nullptr},
      {100, 100, "Autorizado"}, {150, 150, "Autorizado"}, {110, 110, "Denegado"},
      {302, 302, "Denegado"},   {100, 150, "Autorizado"}, {150, 100, "Autorizado"},
  };
  for (const bool atStart : {false, true}) {
    for (const auto& pair : pairs) {
      SCOPED_TRACE(std::string(atStart ? "at start" : "at F2") + ": answer " + std::to_string(pair.answer) +
                   ", protocol " + std::to_string(pair.protocol));
      screen.iniciar_venda();
      Item(1, "16.2", 1);
      const int sale = screen.venda.cupId;
      const double stock = Stock(1);
      Script forged = OnService(sefaz_standin::service::kConsult, Scripted::Forge);
      forged.edits = {{"cStat", std::to_string(pair.answer)}, {"protNFe/infProt/cStat", std::to_string(pair.protocol)}};
      if (atStart) {
        sefaz->Services().AddScript(OnAuthorisation(Scripted::Drop));
        sefaz->Services().AddScript(OnService(sefaz_standin::service::kConsult, Scripted::Fault));
        FinishWithCpf("DINHEIRO", "16,20");
        sefaz->Services().ClearScripts();
        sefaz->Services().AddScript(forged);
        prompter.errors.clear();
        TZOViNFeDANFCeFortes restartedDanfce;
        app::ZOViNfceIssuer restarted(connection, errorLog, shop.Path(), restartedDanfce);
        restarted.ResolverPendentes();
      } else {
        sefaz->Services().AddScript(OnAuthorisation(Scripted::Drop));
        sefaz->Services().AddScript(forged);
        prompter.errors.clear();
        FinishWithCpf("DINHEIRO", "16,20");
      }
      sefaz->Services().ClearScripts();
      const std::string key = Row(sale)(0, "CUP_NFCE_CHAVE").AsString();
      ASSERT_EQ(key.size(), 44u) << Errors();
      if (pair.status == nullptr) {
        EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Emitido");
        EXPECT_EQ(Pending(), std::vector<std::string>{key});
        EXPECT_TRUE(SavedXml(key).empty());
        EXPECT_EQ(Stock(1), stock);
        EXPECT_EQ(
            ReportsContaining("NFC-e " + key + ": a SEFAZ respondeu à consulta " + std::to_string(pair.answer) + " - "),
            1)
            << Errors();
        EXPECT_EQ(ReportsContaining("situação " + std::to_string(pair.protocol) + " diferente da situação " +
                                    std::to_string(pair.answer) + " da resposta; será consultada de novo"),
                  1)
            << Errors();
        // Asked again, SEFAZ's true answer settles the sale once.
        prompter.errors.clear();
        if (atStart)
          issuer.ResolverPendentes();
        else
          FinishWithCpf("DINHEIRO", "16,20");
        EXPECT_TRUE(prompter.errors.empty()) << Errors();
        EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Autorizado");
        EXPECT_NE(SavedXml(key).find("<cStat>100</cStat>"), std::string::npos);
      } else {
        EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), pair.status) << Errors();
        EXPECT_NE(SavedXml(key).find("<cStat>" + std::to_string(pair.protocol) + "</cStat>"), std::string::npos);
      }
      EXPECT_TRUE(Pending().empty());
      EXPECT_EQ(Stock(1), stock - 1) << "posted once";
    }
  }
}

}  // namespace
}  // namespace nfce_test
