// pdv-atualizar-banco on a shop folder, as a shop runs it: the databases its ALIAS.INI names,
// made by the previous release, brought up once; an account that may not alter the tables
// leaves the database as it was and says so, and the command with an account that may
// (--usuario, the password in ISC_PASSWORD) applies them. The demo shop that scripts/run makes
// keeps a database an earlier release made and brings it up the same way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/db/db_connection.h"
#include "testsupport/child_process.h"
#include "testsupport/firebird_db.h"
#include "testsupport/firebird_server.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"

namespace {

using testsupport::FirebirdDb;
using testsupport::ShopSchema;

struct ToolRun {
  int status;
  std::string output;  // the standard output's first line
};

ToolRun Update(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {PDV_ATUALIZAR_BANCO};
  argv.insert(argv.end(), args.begin(), args.end());
  testsupport::ChildProcess tool(argv);
  ToolRun run{0, {}};
  try {
    run.output = tool.ReadLine();
  } catch (const std::exception&) {
    // Nothing written to the standard output: a failure says why on the standard error.
  }
  run.status = tool.Stop(0, 60000);
  return run;
}

void WriteAlias(const testsupport::TempDir& shop, const db::ConnectionParams& params, const std::string& database) {
  util::WriteFileAtomic(shop.File("ALIAS.INI"), "[BANCO DE DADOS]\nUsuario=" + params.user +
                                                    "\nSenha=" + params.password +
                                                    "\n[BD1]\nAliasName1=Loja\nServerName1=" + database + "\n");
}

std::int64_t Records(const db::ConnectionParams& params) {
  db::Connection connection;
  connection.Open(params);
  if (connection.Execute("SELECT 1 FROM rdb$relations WHERE rdb$relation_name = 'PDV_ATUALIZACAO'").Empty()) return 0;
  return connection.Execute("SELECT COUNT(*) FROM pdv_atualizacao").At(0, 0).AsInteger();
}

TEST(PdvAtualizarBanco, BringsThePreviousReleasesDatabaseOfTheShopFolderUpOnce) {
  testsupport::TempDir shop;
  db::ConnectionParams params;
  params.database = shop.File("BD.FDB");
  FirebirdDb::Create(params, {FirebirdDb::PreviousReleaseDemoScript()}, ShopSchema::PreviousRelease);
  WriteAlias(shop, params, "BD.FDB");

  const ToolRun first = Update({"--pasta", shop.Path()});
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.output, "Banco de dados " + params.database +
                              ": atualizações aplicadas: 04_sale_screen_indexes, 05_description_search, "
                              "06_nfce_document_digest.");
  const ToolRun second = Update({"--pasta", shop.Path()});
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.output, "Banco de dados " + params.database + ": já atualizado.");
  EXPECT_EQ(Records(params), 3);

  EXPECT_EQ(Update({"--pasta", shop.Path(), "--outra"}).status, 2);
}

TEST(PdvAtualizarBanco, ATillsAccountLeavesTheDatabaseAsItWasAndAnAccountThatMayAlterItUpdatesIt) {
  testsupport::FirebirdServer server;
  testsupport::TempDir shop;
  const std::string path = shop.File("LOJA.FDB");
  const db::ConnectionParams owner =
      server.CreateDatabase(path, {FirebirdDb::PreviousReleaseDemoScript()}, ShopSchema::PreviousRelease);
  server.GrantToClerk(path);
  WriteAlias(shop, server.ClerkParams(path), owner.database);

  EXPECT_EQ(Update({"--pasta", shop.Path()}).status, 1);
  EXPECT_EQ(Records(owner), 0);

  ::setenv("ISC_PASSWORD", owner.password.c_str(), 1);
  const ToolRun run = Update({"--pasta", shop.Path(), "--usuario", owner.user});
  ::unsetenv("ISC_PASSWORD");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Records(owner), 3);
}

TEST(PdvAtualizarBanco, TheDemoShopKeepsTheDatabaseAnEarlierReleaseMadeAndBringsItUp) {
  testsupport::TempDir shop;
  db::ConnectionParams params;
  params.database = shop.File("BD.FDB");
  FirebirdDb::Create(params, {FirebirdDb::PreviousReleaseDemoScript()}, ShopSchema::PreviousRelease);
  const std::string command = std::string("'") + CREATE_DEMO_SHOP + "' '" + shop.Path() + "' '" + PDV_BUILD_DIR +
                              "' 18999 > '" + shop.File("log") + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << util::ReadTextFile(shop.File("log"));
  EXPECT_EQ(Records(params), 3);
}

}  // namespace
