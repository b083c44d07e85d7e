// The shop's database brought up to the checkout's updates at login, on real databases: one
// made by the previous release takes the login once brought up; on a Firebird server,
// checkouts starting at once all end on the updated schema while a till of the previous
// release goes on selling, and an account that may not alter the tables is told at login what
// is missing and the command that applies it, its database left as it was; a table a back
// office holds is named within seconds, on the server and on the embedded engine, and nothing
// is made on it, nor left in the engine's own tables, until the back office lets it go; checkouts starting together
// behind it are each told it is held (by it or by one another), none of an account; a data
// step that cannot run (a row held, a trigger refusing) refuses the login with nothing recorded,
// and the next login runs it once it can; an account that may not record runs no data step and
// sells on the objects made by hand; a database whose engine tables keep what an interrupted
// change left is told so, with the backup and restore that mends it.
#include "app/core/start/shop_schema.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/core/start/login_screen.h"
#include "app/core/start/shop_connections.h"
#include "app/core/tests/recording_prompter.h"
#include "app/db/db_schema_object.h"
#include "app/db/db_schema_update.h"
#include "app/db/db_script_runner.h"
#include "testsupport/firebird_db.h"
#include "testsupport/firebird_server.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"

namespace {

using testsupport::FirebirdDb;
using testsupport::ShopSchema;

const std::vector<std::string> kCheckoutUpdates = {"04_sale_screen_indexes", "05_description_search",
                                                   "06_nfce_document_digest"};
// A product of the demo data whose description has an accent (FEIJÃO).
constexpr int kAccentedProduct = 19;

// A shop folder whose ALIAS.INI names the database of `params` with its account.
class ShopFolder {
 public:
  explicit ShopFolder(const db::ConnectionParams& params) {
    util::WriteFileAtomic(folder_.File("ALIAS.INI"),
                          "[BANCO DE DADOS]\nUsuario=" + params.user + "\nSenha=" + params.password +
                              "\n[BD1]\nAliasName1=Loja\nServerName1=" + params.database + "\n");
  }
  const std::string& Path() const { return folder_.Path(); }

 private:
  testsupport::TempDir folder_;
};

// One checkout's start on a shop folder: the login form's creation, then the demo's CAIXA1.
struct CheckoutStart {
  explicit CheckoutStart(const std::string& folder)
      : connections(folder), errorLog(folder, prompter), screen(folder, connections, prompter, errorLog) {}
  void Run() { screen.FormCreate(); }
  bool LogsIn() {
    screen.usuario = "CAIXA1";
    screen.senha = "1234";
    screen.edtSenhaExit();
    return screen.LoginAceito();
  }

  ShopConnections connections;
  RecordingPrompter prompter;
  ErrorLog errorLog;
  app::LoginScreen screen;
};

// Checkouts about to start together, each with a shop folder of its own naming the database
// of `params`.
struct CheckoutsAtOnce {
  CheckoutsAtOnce(const db::ConnectionParams& params, int count) {
    for (int i = 0; i < count; ++i) {
      folders.push_back(std::make_unique<ShopFolder>(params));
      starts.push_back(std::make_unique<CheckoutStart>(folders.back()->Path()));
    }
  }
  // Runs each on a thread of its own once `go` lets them all go; back when all are done.
  void Run(std::latch& go) {
    std::vector<std::thread> checkouts;
    for (auto& start : starts) {
      checkouts.emplace_back([&] {
        go.arrive_and_wait();
        start->Run();
      });
    }
    for (std::thread& checkout : checkouts) checkout.join();
  }

  std::vector<std::unique_ptr<ShopFolder>> folders;
  std::vector<std::unique_ptr<CheckoutStart>> starts;
};

std::vector<std::string> Recorded(const db::ConnectionParams& params) {
  db::Connection connection;
  connection.Open(params);
  std::vector<std::string> names;
  if (connection.Execute("SELECT 1 FROM rdb$relations WHERE rdb$relation_name = 'PDV_ATUALIZACAO'").Empty())
    return names;
  const db::ResultSet rows = connection.Execute("SELECT atu_nome FROM pdv_atualizacao ORDER BY atu_nome");
  for (std::size_t row = 0; row < rows.RowCount(); ++row) names.push_back(rows.At(row, 0).AsString());
  return names;
}

// The tables, columns, indexes and triggers of the database's own.
std::vector<std::string> UserObjects(const db::ConnectionParams& params) {
  return testsupport::QueryColumn(
      params,
      "SELECT 'R ' || TRIM(rdb$relation_name) FROM rdb$relations WHERE COALESCE(rdb$system_flag, 0) = 0 "
      "UNION ALL SELECT 'F ' || TRIM(rdb$relation_name) || '.' || TRIM(rdb$field_name) FROM rdb$relation_fields "
      "WHERE COALESCE(rdb$system_flag, 0) = 0 "
      "UNION ALL SELECT 'I ' || TRIM(rdb$index_name) FROM rdb$indices WHERE COALESCE(rdb$system_flag, 0) = 0 "
      "UNION ALL SELECT 'T ' || TRIM(rdb$trigger_name) FROM rdb$triggers WHERE COALESCE(rdb$system_flag, 0) = 0 "
      "ORDER BY 1");
}

// The indexes and triggers of the table PRODUTO: what an update leaves unmade while a back office
// holds the table (the new table and columns, and what goes on free tables, are made meanwhile).
std::vector<std::string> OnTheProductTable(const db::ConnectionParams& params) {
  return testsupport::QueryColumn(
      params,
      "SELECT 'I ' || TRIM(rdb$index_name) FROM rdb$indices WHERE rdb$relation_name = 'PRODUTO' "
      "UNION ALL SELECT 'T ' || TRIM(rdb$trigger_name) FROM rdb$triggers WHERE rdb$relation_name = 'PRODUTO' "
      "AND COALESCE(rdb$system_flag, 0) = 0 ORDER BY 1");
}

// The products whose accented description has no folded copy for the searches.
std::int64_t Unfolded(const db::ConnectionParams& params) {
  db::Connection connection;
  connection.Open(params);
  return connection
      .Execute(
          "SELECT COUNT(*) FROM produto WHERE pro_descricao_busca IS NULL AND "
          "OCTET_LENGTH(pro_descricao) <> CHAR_LENGTH(pro_descricao)")
      .At(0, 0)
      .AsInteger();
}

// Every definition of the checkout's updates made on the database of `params`, as by hand or
// by an earlier run whose data steps failed: the objects are there, no data step ran.
void MakeTheDefinitions(const db::ConnectionParams& params) {
  db::Connection connection;
  connection.Open(params);
  for (const db::SchemaUpdate& update : db::CheckoutSchemaUpdates()) {
    for (const std::string& sql : db::SplitScript(update.script)) {
      if (db::ReadUpdateStatement(sql).creates) connection.Execute(sql);
    }
  }
}

// What tells the operator an account is to blame, or shows an engine's collision of updaters.
void ExpectNoAccountAdviceNorUniqueKey(const std::string& warning) {
  for (const char* part : {"conta", "UNIQUE", "duplicate"}) {
    EXPECT_EQ(warning.find(part), std::string::npos) << part << "\n" << warning;
  }
}

bool HasDigestColumn(const db::ConnectionParams& params) {
  db::Connection connection;
  connection.Open(params);
  return !connection
              .Execute(
                  "SELECT 1 FROM rdb$relation_fields WHERE rdb$relation_name = 'NFCE' AND "
                  "rdb$field_name = 'CUP_NFCE_RESUMO'")
              .Empty();
}

TEST(ShopSchemaAtLogin, ADatabaseOfThePreviousReleaseIsBroughtUpAndTakesTheLogin) {
  const FirebirdDb previous({FirebirdDb::PreviousReleaseDemoScript()}, ShopSchema::PreviousRelease);
  ASSERT_FALSE(HasDigestColumn(previous.Params()));
  const ShopFolder folder(previous.Params());
  CheckoutStart start(folder.Path());
  start.Run();
  EXPECT_TRUE(start.prompter.warnings.empty()) << start.prompter.warnings[0];
  EXPECT_TRUE(start.screen.camposEditaveis);
  EXPECT_EQ(Recorded(previous.Params()), kCheckoutUpdates);
  EXPECT_TRUE(HasDigestColumn(previous.Params()));
  EXPECT_TRUE(start.LogsIn());
}

TEST(ShopSchemaAtLogin, ADatabaseWhoseEngineTablesKeepWhatAnInterruptedChangeLeftIsToldSoWithTheRemedy) {
  const FirebirdDb previous({FirebirdDb::PreviousReleaseDemoScript()}, ShopSchema::PreviousRelease);
  testsupport::LeaveSchemaDebris(previous.Params());
  const std::vector<std::string> before = UserObjects(previous.Params());
  const ShopFolder folder(previous.Params());
  CheckoutStart start(folder.Path());
  start.Run();
  ASSERT_EQ(start.prompter.warnings.size(), 1u);
  const std::string& warning = start.prompter.warnings[0];
  for (const std::string& part :
       {std::string("não tem as atualizações deste PDV"), std::string("restos de uma alteração de tabelas"),
        "gbak -b " + previous.Path() + " copia.fbk", std::string("gbak -c copia.fbk"),
        std::string("entre de novo; nenhuma venda pode ser feita neste banco até lá.")}) {
    EXPECT_NE(warning.find(part), std::string::npos) << part << "\n" << warning;
  }
  for (const char* part : {"conta", "em uso"}) EXPECT_EQ(warning.find(part), std::string::npos) << part;
  EXPECT_FALSE(start.LogsIn());
  EXPECT_EQ(UserObjects(previous.Params()), before) << "nothing made";
}

// A till of the previous release selling on its own connection: each sale a row of NFCE, an
// item and its stock, in one transaction held open a moment between its writes, as a till's is.
class PreviousReleaseTill {
 public:
  explicit PreviousReleaseTill(const db::ConnectionParams& params) { connection_.Open(params); }

  void Sell() {
    try {
      db::Transaction sale(connection_);
      const int id = static_cast<int>(
          sale.Execute("INSERT INTO nfce (cup_id, cup_pedido, ven_id, usu_id, cup_dta_registro) VALUES "
                       "(GEN_ID(gen_nfce, 1), 0, 1, 1, CURRENT_TIMESTAMP) RETURNING cup_id")
              .At(0, 0)
              .AsInteger());
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      sale.Execute(
          "INSERT INTO item_nfce (icu_id, cup_id, pro_id, icu_qtd_produto, icu_vlr_produto, icu_status) "
          "VALUES (GEN_ID(gen_item_nfce, 1), ?, 1, 1, 16.2, 'Baixado')",
          {id});
      sale.Execute("UPDATE produto SET pro_qtd_estoque = pro_qtd_estoque - 1 WHERE pro_id = 1");
      sale.Execute("UPDATE nfce SET cup_status = 'Emitido', cup_tot_cupom = 16.2 WHERE cup_id = ?", {id});
      sale.Commit();
      ++sales;
    } catch (const std::exception& e) {
      failures.push_back(e.what());
    }
  }

  int sales = 0;
  std::vector<std::string> failures;

 private:
  db::Connection connection_;
};

class ShopSchemaOnServerTest : public ::testing::Test {
 protected:
  static testsupport::FirebirdServer& Server() {
    static testsupport::FirebirdServer server;
    return server;
  }

  testsupport::TempDir folder;
  std::string path = folder.File("LOJA.FDB");
  db::ConnectionParams owner =
      Server().CreateDatabase(path, {FirebirdDb::PreviousReleaseDemoScript()}, ShopSchema::PreviousRelease);
};

TEST_F(ShopSchemaOnServerTest, CheckoutsStartingAtOnceAllEndUpdatedWhileATillOfThePreviousReleaseSells) {
  constexpr int kCheckouts = 3;
  constexpr int kSalesAtLeast = 10;
  db::Connection reading;
  reading.Open(owner);
  const auto stock = [&] {
    return reading.Execute("SELECT pro_qtd_estoque FROM produto WHERE pro_id = 1").At(0, 0).AsDouble();
  };
  const double stockBefore = stock();

  CheckoutsAtOnce checkouts(owner, kCheckouts);
  const auto& starts = checkouts.starts;
  PreviousReleaseTill till(owner);
  std::atomic<bool> starting{true};
  std::latch go(kCheckouts + 1);
  std::thread selling([&] {
    go.arrive_and_wait();
    while (starting || till.sales + static_cast<int>(till.failures.size()) < kSalesAtLeast) till.Sell();
  });
  checkouts.Run(go);
  starting = false;
  selling.join();

  for (int i = 0; i < kCheckouts; ++i) {
    SCOPED_TRACE("checkout " + std::to_string(i + 1));
    EXPECT_TRUE(starts[i]->prompter.warnings.empty()) << starts[i]->prompter.warnings[0];
    EXPECT_TRUE(starts[i]->screen.camposEditaveis);
    EXPECT_TRUE(starts[i]->LogsIn());
  }
  EXPECT_EQ(Recorded(owner), kCheckoutUpdates);
  EXPECT_TRUE(HasDigestColumn(owner));
  EXPECT_TRUE(till.failures.empty()) << till.failures[0];
  const db::ResultSet sold = reading.Execute(
      "SELECT COUNT(*) FROM nfce n JOIN item_nfce i ON i.cup_id = n.cup_id WHERE n.cup_status = 'Emitido'");
  EXPECT_EQ(sold.At(0, 0).AsInteger(), till.sales);
  EXPECT_DOUBLE_EQ(stock(), stockBefore - till.sales);
}

TEST_F(ShopSchemaOnServerTest, AnAccountThatMayNotAlterTheTablesIsToldAtLoginAndItsDatabaseIsLeftAsItWas) {
  Server().GrantToClerk(path);
  const ShopFolder folder(Server().ClerkParams(path));
  CheckoutStart start(folder.Path());
  start.Run();
  ASSERT_EQ(start.prompter.warnings.size(), 1u);
  const std::string& warning = start.prompter.warnings[0];
  for (const std::string& part :
       {std::string("O banco de dados ") + owner.database + " não tem as atualizações deste PDV",
        std::string("06_nfce_document_digest"), std::string("Nenhuma venda pode ser feita nele"),
        ComandoAtualizarBanco(folder.Path())}) {
    EXPECT_NE(warning.find(part), std::string::npos) << part << "\n" << warning;
  }
  EXPECT_EQ(warning.find("05_description_search"), std::string::npos) << "in place already: " << warning;
  EXPECT_TRUE(start.screen.falhaConexao);
  EXPECT_FALSE(start.screen.camposEditaveis);
  EXPECT_FALSE(start.connections.uniConexao.IsOpen());
  EXPECT_FALSE(start.LogsIn());
  start.screen.FormClose();
  EXPECT_TRUE(start.screen.EncerraPrograma()) << "no sale starts";
  EXPECT_TRUE(Recorded(owner).empty());
  EXPECT_FALSE(HasDigestColumn(owner));

  // Once an account that may alter the tables has applied them, the till's account logs in.
  db::ApplySchemaUpdates(owner, db::CheckoutSchemaUpdates());
  CheckoutStart again(folder.Path());
  again.Run();
  EXPECT_TRUE(again.prompter.warnings.empty()) << again.prompter.warnings[0];
  EXPECT_TRUE(again.LogsIn());
}

TEST_F(ShopSchemaOnServerTest, ATableABackOfficeHoldsIsNamedWithinSecondsAndTheLoginPassesOnceItIsSaved) {
  const FirebirdDb embedded({FirebirdDb::DemoScript()}, ShopSchema::BackOffice);
  const struct {
    const char* engine;
    db::ConnectionParams params;
  } rows[] = {
      {"server",
       Server().CreateDatabase(folder.File("RETAGUARDA.FDB"), {FirebirdDb::DemoScript()}, ShopSchema::BackOffice)},
      {"embedded", embedded.Params()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.engine);
    const std::vector<std::string> before = OnTheProductTable(row.params);
    testsupport::OpenProductForm backOffice(row.params);
    const ShopFolder shop(row.params);
    CheckoutStart start(shop.Path());
    const auto started = std::chrono::steady_clock::now();
    start.Run();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    ASSERT_EQ(start.prompter.warnings.size(), 1u);
    const std::string& warning = start.prompter.warnings[0];
    for (const char* part : {"04_sale_screen_indexes, 05_description_search, 06_nfce_document_digest",
                             "a tabela PRODUTO está em uso por outro programa", "Feche-o"}) {
      EXPECT_NE(warning.find(part), std::string::npos) << part << "\n" << warning;
    }
    EXPECT_EQ(warning.find("conta"), std::string::npos) << "no account is to blame: " << warning;
    EXPECT_FALSE(start.LogsIn());
    EXPECT_EQ(OnTheProductTable(row.params), before) << "nothing made on the held table";
    EXPECT_EQ(testsupport::SchemaDebrisOf(row.params), "");

    backOffice.Save();
    CheckoutStart again(shop.Path());
    again.Run();
    EXPECT_TRUE(again.prompter.warnings.empty()) << again.prompter.warnings[0];
    EXPECT_TRUE(again.LogsIn());
    EXPECT_EQ(Recorded(row.params), kCheckoutUpdates);
  }
}

TEST_F(ShopSchemaOnServerTest, CheckoutsStartingTogetherBehindAHeldRowAreToldItIsHeldAndLogInOnceItIsSaved) {
  constexpr int kCheckouts = 3;
  const db::ConnectionParams params =
      Server().CreateDatabase(folder.File("RETAGUARDA.FDB"), {FirebirdDb::DemoScript()}, ShopSchema::BackOffice);
  const std::vector<std::string> before = OnTheProductTable(params);
  testsupport::OpenProductForm backOffice(params);
  CheckoutsAtOnce checkouts(params, kCheckouts);
  const auto& starts = checkouts.starts;
  std::latch go(kCheckouts);
  checkouts.Run(go);

  for (int i = 0; i < kCheckouts; ++i) {
    SCOPED_TRACE("checkout " + std::to_string(i + 1));
    ASSERT_EQ(starts[i]->prompter.warnings.size(), 1u);
    const std::string& warning = starts[i]->prompter.warnings[0];
    EXPECT_NE(warning.find("e elas não puderam ser aplicadas agora: "), std::string::npos) << warning;
    EXPECT_NE(warning.find("e entre de novo; nenhuma venda pode ser feita neste banco até lá."), std::string::npos)
        << warning;
    ExpectNoAccountAdviceNorUniqueKey(warning);
    EXPECT_FALSE(starts[i]->LogsIn());
  }
  EXPECT_EQ(OnTheProductTable(params), before) << "nothing made on the held table";
  EXPECT_EQ(testsupport::SchemaDebrisOf(params), "");

  backOffice.Save();
  CheckoutStart again(checkouts.folders[0]->Path());
  again.Run();
  EXPECT_TRUE(again.prompter.warnings.empty()) << again.prompter.warnings[0];
  EXPECT_TRUE(again.LogsIn());
  EXPECT_EQ(Recorded(params), kCheckoutUpdates);
}

TEST_F(ShopSchemaOnServerTest, ADataStepThatCannotRunRefusesTheLoginAndTheNextLoginRunsItOnceItCan) {
  const struct {
    const char* step;
    std::string blocks;  // what keeps the rewrite of the descriptions from running
    std::vector<std::string> warningSays;
    std::string mend;  // what lets it run; empty: the back office saves its product
  } rows[] = {
      {"a product a back office holds",
       {},
       {"a tabela PRODUTO está em uso por outro programa", "Feche-o, ou espere que ele grave o que altera"},
       {}},
      {"a trigger of the back office's that refuses it",
       "CREATE TRIGGER PRODUTO_RECUSA FOR PRODUTO ACTIVE BEFORE UPDATE POSITION 10 AS BEGIN "
       "IF (NEW.PRO_DESCRICAO_BUSCA IS DISTINCT FROM OLD.PRO_DESCRICAO_BUSCA) THEN EXCEPTION PRODUTO_BLOQUEADO; END",
       {"PRODUTO_BLOQUEADO", "Resolvida essa causa, entre de novo, ou aplique-as com: pdv-atualizar-banco --pasta"},
       "DROP TRIGGER PRODUTO_RECUSA"},
  };
  int database = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.step);
    const db::ConnectionParams params = Server().CreateDatabase(
        folder.File("DADOS" + std::to_string(++database) + ".FDB"), {FirebirdDb::DemoScript()}, ShopSchema::BackOffice);
    MakeTheDefinitions(params);
    const std::int64_t unfolded = Unfolded(params);
    ASSERT_GT(unfolded, 0);
    std::optional<testsupport::OpenProductForm> backOffice;
    if (row.blocks.empty()) {
      backOffice.emplace(params, kAccentedProduct);
    } else {
      db::Connection connection;
      connection.Open(params);
      connection.Execute("CREATE EXCEPTION PRODUTO_BLOQUEADO 'Produto bloqueado pela retaguarda'");
      connection.Execute(row.blocks);
    }
    const ShopFolder shop(params);
    CheckoutStart start(shop.Path());
    start.Run();
    ASSERT_EQ(start.prompter.warnings.size(), 1u);
    const std::string& warning = start.prompter.warnings[0];
    for (const std::string& part : row.warningSays) {
      EXPECT_NE(warning.find(part), std::string::npos) << part << "\n" << warning;
    }
    EXPECT_NE(warning.find("05_description_search"), std::string::npos) << warning;
    ExpectNoAccountAdviceNorUniqueKey(warning);
    EXPECT_FALSE(start.LogsIn());
    EXPECT_TRUE(Recorded(params).empty()) << "nothing recorded";
    EXPECT_EQ(Unfolded(params), unfolded);

    if (backOffice) {
      backOffice->Save();
    } else {
      db::Connection connection;
      connection.Open(params);
      connection.Execute(row.mend);
    }
    CheckoutStart again(shop.Path());
    again.Run();
    EXPECT_TRUE(again.prompter.warnings.empty()) << again.prompter.warnings[0];
    EXPECT_TRUE(again.LogsIn());
    EXPECT_EQ(Recorded(params), kCheckoutUpdates);
    EXPECT_EQ(Unfolded(params), 0);
  }
}

TEST_F(ShopSchemaOnServerTest, AnAccountThatMayNotRecordRunsNoDataStepAndIsJudgedByTheObjectsAlone) {
  const std::string kRecordTable =
      "CREATE TABLE PDV_ATUALIZACAO (ATU_NOME VARCHAR(60) NOT NULL PRIMARY KEY, ATU_DTA_APLICACAO TIMESTAMP)";
  const struct {
    const char* account;
    std::vector<std::string> beforeTheGrants;  // run by the owner before the till's account gets its rights
    std::vector<std::string> afterTheGrants;
    bool productHeld;  // a back office holds an accented product, which the data step would rewrite
  } rows[] = {
      {"may write the records but not let every account read them", {kRecordTable}, {}, false},
      {"may read the records only",
       {kRecordTable, "GRANT SELECT ON PDV_ATUALIZACAO TO PUBLIC"},
       {"REVOKE INSERT, UPDATE, DELETE ON PDV_ATUALIZACAO FROM " + Server().ClerkUser()},
       true},
  };
  int database = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.account);
    const std::string file = folder.File("CAIXA" + std::to_string(++database) + ".FDB");
    const db::ConnectionParams params =
        Server().CreateDatabase(file, {FirebirdDb::PreviousReleaseDemoScript()}, ShopSchema::PreviousRelease);
    {
      // Every object of the updates made by hand, the folded descriptions not written yet.
      db::Connection connection;
      connection.Open(params);
      for (const std::string& sql : {std::string("ALTER TABLE NFCE ADD CUP_NFCE_RESUMO VARCHAR(44)"),
                                     std::string("ALTER TRIGGER PRODUTO_DESCRICAO_BUSCA INACTIVE"),
                                     std::string("UPDATE PRODUTO SET PRO_DESCRICAO_BUSCA = NULL"),
                                     std::string("ALTER TRIGGER PRODUTO_DESCRICAO_BUSCA ACTIVE")})
        connection.Execute(sql);
      for (const std::string& sql : row.beforeTheGrants) connection.Execute(sql);
      Server().GrantToClerk(file);
      for (const std::string& sql : row.afterTheGrants) connection.Execute(sql);
    }
    const std::int64_t unfolded = Unfolded(params);
    ASSERT_GT(unfolded, 0);
    std::optional<testsupport::OpenProductForm> backOffice;
    if (row.productHeld) backOffice.emplace(params, kAccentedProduct);
    const ShopFolder shop(Server().ClerkParams(file));
    CheckoutStart start(shop.Path());
    start.Run();
    EXPECT_TRUE(start.prompter.warnings.empty()) << start.prompter.warnings[0];
    EXPECT_TRUE(start.LogsIn());
    EXPECT_TRUE(Recorded(params).empty());
    EXPECT_EQ(Unfolded(params), unfolded) << "no data step ran";
  }
}

TEST_F(ShopSchemaOnServerTest, AnAccountThatMayNotAlterTheTablesSellsOnADatabaseUpdatedByHand) {
  {
    db::Connection connection;
    connection.Open(owner);
    connection.Execute("ALTER TABLE NFCE ADD CUP_NFCE_RESUMO VARCHAR(44)");
  }
  Server().GrantToClerk(path);
  const ShopFolder folder(Server().ClerkParams(path));
  CheckoutStart start(folder.Path());
  start.Run();
  EXPECT_TRUE(start.prompter.warnings.empty()) << start.prompter.warnings[0];
  EXPECT_TRUE(start.LogsIn());
  EXPECT_TRUE(Recorded(owner).empty()) << "the record is the only thing it could not write";
}

}  // namespace
