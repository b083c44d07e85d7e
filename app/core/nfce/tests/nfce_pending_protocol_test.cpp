// A protocol a pending file brings decides nothing: only SEFAZ's answer to the query of the key
// just made settles a sale. Someone who can write the shop's folder wraps the shop's own
// signed document, pending on a sale row recorded without the text's digest (as an earlier
// release left it), in an nfeProc with a made-up protocol, or puts that protocol inside the
// document after its signature; SEFAZ, on the shop's database on a Firebird server, does not
// know the key or is out of service. No sale is authorised, denied or loses its key on the
// file's word: an nfeProc is never settled and is told once per start, and a document with a
// protocol inside it is settled by what the query answers.
#include <gtest/gtest.h>

#include <algorithm>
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

  // A sale finished with F2 whose document SEFAZ never got (its send faulted) and whose query
  // failed: pending, on a row without the digest of its text.
  int SellUnsentOnARowWithoutDigest() {
    const int sale = SellPending(Scripted::Fault);
    connection.Execute("UPDATE nfce SET cup_nfce_resumo = NULL WHERE cup_id = ?", {sale});
    return sale;
  }

  std::int64_t ReportsContaining(const std::string& part) {
    return std::count_if(prompter.errors.begin(), prompter.errors.end(),
                         [&](const std::string& error) { return error.find(part) != std::string::npos; });
  }

  testsupport::FirebirdServer server;
  db::ConnectionParams database;
};

TEST_F(PendingProtocolTest, AProtocolAPendingFileBringsDecidesNothing) {
  const struct {
    const char* name;
    std::string (*forge)(const std::string& document, const std::string& protocol);
    bool refused;  // the file is refused unread by SEFAZ; else the query's answer settles it
  } files[] = {
      {"an nfeProc", InAnNfeProc, true},
      {"the protocol inside the document", InsideTheDocument, false},
  };
  const struct {
    const char* name;
    bool outOfService;  // 108; else SEFAZ answers 217, the key unknown there
  } queries[] = {{"217", false}, {"108", true}};
  const app::NfcePendingJournal journal(shop.Path());
  for (const auto& file : files) {
    for (const int madeUp : {100, 302, 101}) {
      for (const auto& query : queries) {
        SCOPED_TRACE(std::string(file.name) + ", made-up " + std::to_string(madeUp) + ", query " + query.name);
        const int sale = SellUnsentOnARowWithoutDigest();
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
        if (query.outOfService) {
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
        EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Emitido") << Errors();
        EXPECT_TRUE(SavedXml(key).empty()) << "no nfeProc of the made-up protocol is saved";
        EXPECT_EQ(Stock(1), stock) << "no stock is posted";
        if (file.refused) {
          EXPECT_EQ(ReportsContaining("O arquivo " + path + " da NFC-e " + key +
                                      " não é o documento assinado que este PDV gravou para ela: traz um "
                                      "protocolo (nfeProc)"),
                    2)
              << "once per start\n"
              << Errors();
          EXPECT_EQ(ConsultsOf(key), consults) << "SEFAZ is not asked about a file that is not the shop's document";
        } else {
          EXPECT_GT(ConsultsOf(key), consults);
        }
        if (file.refused || query.outOfService) {
          EXPECT_EQ(Row(sale)(0, "CUP_NFCE_CHAVE").AsString(), key);
          EXPECT_EQ(Row(sale)(0, "CUP_NOTA").AsInteger(), number);
          EXPECT_EQ(FreeNumbers(), freeNumbers);
          EXPECT_EQ(Pending(), std::vector<std::string>{key});
          EXPECT_TRUE(util::ReadTextFile(path) == forged) << "the file is left as it is";
        } else {
          // SEFAZ's own answer: it does not know the key, so the number goes back.
          EXPECT_TRUE(Row(sale)(0, "CUP_NFCE_CHAVE").IsNull());
          EXPECT_EQ(FreeNumbers(), freeNumbers + 1);
          EXPECT_TRUE(Pending().empty());
        }
        if (query.outOfService && !file.refused) {
          EXPECT_GT(
              ReportsContaining("NFC-e " + key + " sem resposta da SEFAZ; será consultada de novo: Serviço Paralisado"),
              0)
              << Errors();
        }

        // The document as the checkout signed it back in the file, the query's answer settles it.
        if (Pending().empty()) continue;
        util::WriteFileAtomic(path, document);
        prompter.errors.clear();
        issuer.ResolverPendentes();
        EXPECT_TRUE(prompter.errors.empty()) << Errors();
        EXPECT_TRUE(Row(sale)(0, "CUP_NFCE_CHAVE").IsNull());
        EXPECT_EQ(FreeNumbers(), freeNumbers + 1);
        EXPECT_TRUE(Pending().empty());
      }
    }
  }
}

}  // namespace
}  // namespace nfce_test
