// A shop that updates the checkout keeps the database its previous release made, without the
// column that records the signed document's digest: the start brings it up to date and an F2
// then ends in an authorised NFC-e; a document that release left pending fails to settle
// before the update, told once with its key and its file, and settles at the first start after.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/core/nfce/tests/nfce_issue_fixture.h"
#include "app/core/start/login_screen.h"
#include "app/core/start/shop_connections.h"
#include "testsupport/firebird_db.h"

namespace {

using namespace nfce_test;

class PreviousReleaseShopTest : public NfceIssueTest {
 protected:
  // The checkout's start on the shop folder: the login form's connection, which brings the
  // database up to the checkout's updates. Whether the login may go on.
  bool Start() {
    ShopConnections conexoes(shop.Path());
    app::LoginScreen login(shop.Path(), conexoes, prompter, errorLog);
    login.FormCreate();
    return login.camposEditaveis;
  }
  bool HasDigestColumn() {
    return !connection
                .Execute(
                    "SELECT 1 FROM rdb$relation_fields WHERE rdb$relation_name = 'NFCE' AND "
                    "rdb$field_name = 'CUP_NFCE_RESUMO'")
                .Empty();
  }
  std::string Warnings() const {
    std::string text;
    for (const std::string& warning : prompter.warnings) text += warning + "\n";
    return text;
  }
};

TEST_F(PreviousReleaseShopTest, ItsDatabaseIsBroughtUpAtStartAndAnF2EndsAuthorised) {
  connection.Close();
  std::filesystem::remove(shop.File("BD.FDB"));
  testsupport::FirebirdDb::Create(shop.Database(), {testsupport::FirebirdDb::PreviousReleaseDemoScript()},
                                  testsupport::ShopSchema::PreviousRelease);
  connection.Open(shop.Database());
  ASSERT_FALSE(HasDigestColumn());
  screen.iniciar_venda();

  ASSERT_TRUE(Start()) << Warnings();
  EXPECT_TRUE(HasDigestColumn());
  Item(1, "16.2", 1);
  const int sale = screen.venda.cupId;
  FinishWithCpf("DINHEIRO", "16,20");
  EXPECT_TRUE(prompter.errors.empty()) << Errors();
  EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Autorizado");
  EXPECT_EQ(Row(sale)(0, "CUP_NOTA").AsInteger(), 1);

  const std::string records = "SELECT atu_nome, atu_dta_aplicacao FROM pdv_atualizacao ORDER BY atu_nome";
  const db::ResultSet updated = connection.Execute(records);
  ASSERT_EQ(updated.RowCount(), 3u);
  ASSERT_TRUE(Start()) << Warnings();
  const db::ResultSet again = connection.Execute(records);
  for (std::size_t row = 0; row < updated.RowCount(); ++row) {
    EXPECT_EQ(again.At(row, 1).AsString(), updated.At(row, 1).AsString()) << "a second start changes nothing";
  }
}

TEST_F(PreviousReleaseShopTest, ADocumentItLeftPendingIsToldOnceBeforeTheUpdateAndSettlesAtTheFirstStartAfterIt) {
  const int sale = SellPending();
  const std::string key = Row(sale)(0, "CUP_NFCE_CHAVE").AsString();
  ASSERT_EQ(Pending(), std::vector<std::string>{key}) << Errors();

  // The database as the previous release left it: the number and key on the row, no digest
  // and no column for it.
  connection.Close();
  {
    db::Connection previous;
    previous.Open(shop.Database());
    previous.Execute("ALTER TABLE NFCE DROP CUP_NFCE_RESUMO");
    previous.Execute("DELETE FROM PDV_ATUALIZACAO WHERE ATU_NOME = '06_nfce_document_digest'");
  }
  connection.Open(shop.Database());
  ASSERT_FALSE(HasDigestColumn());

  prompter.errors.clear();
  TZOViNFeDANFCeFortes beforeDanfce;
  app::ZOViNfceIssuer before(connection, errorLog, shop.Path(), beforeDanfce);
  for (int start = 0; start < 3; ++start) before.ResolverPendentes();
  ASSERT_EQ(prompter.errors.size(), 1u) << Errors();
  const std::string file = shop.File("NFCe/Pendentes/" + key + "-nfe.xml");
  for (const std::string& part : {key, file, std::string("CUP_NFCE_RESUMO"), std::string("ela continua pendente")}) {
    EXPECT_NE(prompter.errors[0].find(part), std::string::npos) << part << "\n" << prompter.errors[0];
  }
  EXPECT_EQ(Pending(), std::vector<std::string>{key});

  prompter.errors.clear();
  ASSERT_TRUE(Start()) << Warnings();
  TZOViNFeDANFCeFortes restartedDanfce;
  app::ZOViNfceIssuer restarted(connection, errorLog, shop.Path(), restartedDanfce);
  restarted.ResolverPendentes();
  EXPECT_TRUE(prompter.errors.empty()) << Errors();
  EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Autorizado");
  EXPECT_NE(SavedXml(key).find("<cStat>100</cStat>"), std::string::npos);
  EXPECT_TRUE(Pending().empty());
}

}  // namespace
