// pdv-atualizar-banco on a shop folder, as a shop runs it: the databases its ALIAS.INI names,
// made by the previous release, brought up once; an account that may not alter the tables
// leaves the database as it was and says so with the command of an account that may, the one
// the login shows (--usuario, the password in ISC_PASSWORD), which applies them as shown and
// names the variable when it is missing. A table a back office holds is named while it is
// waited for, and the updates are applied once it is saved, the tool waiting on while tills
// start and are told the database is held. The demo shop that scripts/run
// makes keeps a database an earlier release made and brings it up the same way.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <latch>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/core/start/shop_schema.h"
#include "app/db/db_connection.h"
#include "testsupport/child_process.h"
#include "testsupport/firebird_db.h"
#include "testsupport/firebird_server.h"
#include "testsupport/tcp_listener.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"

namespace {

using testsupport::FirebirdDb;
using testsupport::ShopSchema;

struct ToolRun {
  int status;
  std::string output;  // its lines, the standard output's and the standard error's, one after another
};

// The tool running on `args`, its standard error sent to its standard output.
std::unique_ptr<testsupport::ChildProcess> StartTool(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", PDV_ATUALIZAR_BANCO};
  argv.insert(argv.end(), args.begin(), args.end());
  return std::make_unique<testsupport::ChildProcess>(argv);
}

ToolRun Update(const std::vector<std::string>& args) {
  const std::unique_ptr<testsupport::ChildProcess> tool = StartTool(args);
  ToolRun run{0, {}};
  try {
    for (;;) run.output += (run.output.empty() ? "" : "\n") + tool->ReadLine();
  } catch (const std::exception&) {
    // The tool closed its output.
  }
  run.status = tool->Stop(0, 60000);
  return run;
}

// The words of a command as a shell reads them: a double-quoted text is one word.
std::vector<std::string> ShellWords(const std::string& command) {
  std::vector<std::string> words;
  bool inWord = false;
  bool quoted = false;
  for (const char c : command) {
    if (c == ' ' && !quoted) {
      inWord = false;
      continue;
    }
    if (!inWord) words.emplace_back();
    inWord = true;
    if (c == '"') {
      quoted = !quoted;
    } else {
      words.back() += c;
    }
  }
  return words;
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

TEST(PdvAtualizarBanco, ATillsAccountLeavesTheDatabaseAsItWasAndTheCommandTheLoginShowsUpdatesItAsShown) {
  testsupport::FirebirdServer server;
  testsupport::TempDir shop;
  const std::string path = shop.File("LOJA.FDB");
  const db::ConnectionParams owner =
      server.CreateDatabase(path, {FirebirdDb::PreviousReleaseDemoScript()}, ShopSchema::PreviousRelease);
  server.GrantToClerk(path);
  const db::ConnectionParams clerk = server.ClerkParams(path);
  WriteAlias(shop, clerk, owner.database);

  // The command the login shows the till's account, the last thing its refusal says.
  std::string shown;
  try {
    db::Connection connection;
    connection.Open(clerk);
    AtualizarBancoDoPdv(connection, clerk, shop.Path());
    FAIL() << "the till's account applied the updates";
  } catch (const BancoDesatualizado& e) {
    const std::string refusal = e.what();
    shown = refusal.substr(refusal.rfind("pdv-atualizar-banco "));
  }
  EXPECT_EQ(shown, ComandoAtualizarBanco(shop.Path(), owner.user));
  std::vector<std::string> args = ShellWords(shown);
  args.erase(args.begin());

  const struct {
    const char* run;
    std::vector<std::string> args;
    const char* password;  // ISC_PASSWORD, or none
    int status;
    std::vector<std::string> says;
  } rows[] = {
      {"the till's account",
       {"--pasta", shop.Path()},
       nullptr,
       1,
       {"A conta " + clerk.user +
            " não pode alterar as tabelas do banco. Para aplicá-las, rode com uma conta que "
            "possa alterar as tabelas do banco, a dona dele (" +
            owner.user +
            "), com a senha dela na variável de "
            "ambiente ISC_PASSWORD: pdv-atualizar-banco --pasta \"" +
            shop.Path(),
        "\" --usuario " + owner.user}},
      {"the command shown, no password",
       args,
       nullptr,
       1,
       {"A senha da conta " + owner.user + " vai na variável de ambiente ISC_PASSWORD, que não está definida"}},
      {"the command shown", args, owner.password.c_str(), 0, {"atualizações aplicadas"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.run);
    if (row.password) {
      ::setenv("ISC_PASSWORD", row.password, 1);
    } else {
      ::unsetenv("ISC_PASSWORD");
    }
    const ToolRun run = Update(row.args);
    ::unsetenv("ISC_PASSWORD");
    EXPECT_EQ(run.status, row.status) << run.output;
    for (const std::string& part : row.says) EXPECT_NE(run.output.find(part), std::string::npos) << part;
    EXPECT_EQ(Records(owner), row.status == 0 ? 3 : 0);
  }
}

// The tool started on a shop folder whose back office's database, on a server, has a product
// form open.
struct ToolBehindAHeldProduct {
  ToolBehindAHeldProduct()
      : owner(server.CreateDatabase(shop.File("LOJA.FDB"), {FirebirdDb::DemoScript()}, ShopSchema::BackOffice)),
        backOffice(owner) {
    WriteAlias(shop, owner, owner.database);
    tool = StartTool({"--pasta", shop.Path()});
  }

  testsupport::FirebirdServer server;
  testsupport::TempDir shop;
  db::ConnectionParams owner;
  testsupport::OpenProductForm backOffice;
  std::unique_ptr<testsupport::ChildProcess> tool;
};

TEST(PdvAtualizarBanco, SaysWhichTableABackOfficeHoldsWhileItWaitsAndUpdatesOnceItIsSaved) {
  ToolBehindAHeldProduct run;
  const db::ConnectionParams& owner = run.owner;
  testsupport::ChildProcess* tool = run.tool.get();
  const std::string waiting = tool->ReadLine(15000);
  EXPECT_NE(waiting.find("Banco de dados " + owner.database + ": esperando"), std::string::npos) << waiting;
  EXPECT_NE(waiting.find("a tabela PRODUTO está em uso por outro programa"), std::string::npos) << waiting;
  run.backOffice.Save();
  EXPECT_EQ(tool->ReadLine(15000), "Banco de dados " + owner.database +
                                       ": atualizações aplicadas: 04_sale_screen_indexes, 05_description_search, "
                                       "06_nfce_document_digest.");
  EXPECT_EQ(tool->Stop(0, 15000), 0);
  EXPECT_EQ(Records(owner), 3);
}

TEST(PdvAtualizarBanco, KeepsWaitingWhileTillsStartAndUpdatesOnceTheTableIsSaved) {
  constexpr int kTills = 3;
  constexpr int kStarts = 2;
  ToolBehindAHeldProduct run;
  const db::ConnectionParams& owner = run.owner;
  testsupport::ChildProcess* tool = run.tool.get();
  const std::string waiting = "Banco de dados " + owner.database + ": esperando até 5 minutos: ";
  // Each cause is told once, however the causes alternate while it waits.
  std::set<std::string> told = {tool->ReadLine(15000)};
  EXPECT_EQ(told.begin()->rfind(waiting, 0), 0u);

  // Tills starting meanwhile, as the tool's refusal at login tells their operators to wait
  // for it: each is told the database is held, none is told of an account or a unique key.
  for (int start = 0; start < kStarts; ++start) {
    std::vector<std::string> refusals(kTills);
    std::latch go(kTills);
    std::vector<std::thread> tills;
    for (std::string& refusal : refusals) {
      tills.emplace_back([&] {
        db::Connection connection;
        connection.Open(owner);
        go.arrive_and_wait();
        try {
          AtualizarBancoDoPdv(connection, owner, run.shop.Path());
          refusal = "applied";
        } catch (const BancoDesatualizado& e) {
          refusal = e.what();
        }
      });
    }
    for (std::thread& till : tills) till.join();
    for (const std::string& refusal : refusals) {
      EXPECT_NE(refusal.find("não puderam ser aplicadas agora: "), std::string::npos) << refusal;
      EXPECT_EQ(refusal.find("conta"), std::string::npos) << refusal;
    }
  }

  run.backOffice.Save();
  std::string line = tool->ReadLine(15000);
  for (; line.rfind(waiting, 0) == 0; line = tool->ReadLine(15000)) {
    EXPECT_TRUE(told.insert(line).second) << "told again: " << line;
    const std::string waitsFor = line.substr(waiting.size());
    EXPECT_TRUE(waitsFor ==
                    "a tabela PRODUTO está em uso por outro programa; feche-o, ou espere que ele grave o que "
                    "altera." ||
                waitsFor == "outro PDV ou o pdv-atualizar-banco está atualizando este banco; espere que ele termine.")
        << line;
  }
  EXPECT_EQ(line, "Banco de dados " + owner.database +
                      ": atualizações aplicadas: 04_sale_screen_indexes, 05_description_search, "
                      "06_nfce_document_digest.");
  EXPECT_EQ(tool->Stop(0, 15000), 0);
  EXPECT_EQ(Records(owner), 3);
}

// The last line the tool wrote before its output ended.
std::string LastLine(testsupport::ChildProcess& tool) {
  std::string last;
  try {
    for (;;) last = tool.ReadLine(1000);
  } catch (const std::exception&) {
    // The tool's output ended.
  }
  return last;
}

TEST(PdvAtualizarBanco, ASignalEndsItWhereverItIsWithNothingRecordedAndTheEngineTablesClean) {
  enum class Moment { Waiting, NextTry, Connecting };
  testsupport::FirebirdServer server;
  testsupport::TempDir shop;
  const db::ConnectionParams owner =
      server.CreateDatabase(shop.File("LOJA.FDB"), {FirebirdDb::DemoScript()}, ShopSchema::BackOffice);
  WriteAlias(shop, owner, owner.database);
  testsupport::OpenProductForm backOffice(owner);
  // A server that takes the connection and never answers: the tool stays in its connect.
  testsupport::TcpListener silent;
  testsupport::TempDir silentShop;
  WriteAlias(silentShop, owner, "127.0.0.1/" + std::to_string(silent.Port()) + ":" + owner.database);

  std::size_t connections = 0;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    for (const Moment moment : {Moment::Waiting, Moment::NextTry, Moment::Connecting}) {
      const std::string name = std::string("SIG") + ::sigabbrev_np(signal);
      SCOPED_TRACE(name + (moment == Moment::Waiting   ? " once it says what it waits for"
                           : moment == Moment::NextTry ? " in the try after it"
                                                       : " while it connects"));
      const std::unique_ptr<testsupport::ChildProcess> tool =
          StartTool({"--pasta", moment == Moment::Connecting ? silentShop.Path() : shop.Path()});
      if (moment == Moment::Connecting) {
        ASSERT_TRUE(silent.WaitForConnections(++connections, 15000));
        ASSERT_TRUE(silent.WaitForBytes(1, 15000)) << "the tool asks to connect";
      } else {
        EXPECT_NE(tool->ReadLine(15000).find("esperando"), std::string::npos);
        if (moment == Moment::NextTry) std::this_thread::sleep_for(std::chrono::milliseconds(500));
      }
      EXPECT_EQ(tool->Stop(signal, 5000), 1) << "ended by the signal, in time, with status 1";
      EXPECT_EQ(LastLine(*tool), "pdv-atualizar-banco interrompido por " + name + ".");
      EXPECT_EQ(Records(owner), 0);
      EXPECT_EQ(testsupport::SchemaDebrisOf(owner), "");
    }
  }
  backOffice.Save();
  const ToolRun run = Update({"--pasta", shop.Path()});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Records(owner), 3);
  EXPECT_EQ(testsupport::SchemaDebrisOf(owner), "");
}

// The checkout started on `shop` without a screen: its login form brings the database up as
// it is made, and then waits for an operator.
std::unique_ptr<testsupport::ChildProcess> StartCheckout(const testsupport::TempDir& shop) {
  return std::make_unique<testsupport::ChildProcess>(std::vector<std::string>{
      "/bin/sh", "-c", "QT_QPA_PLATFORM=offscreen exec \"$0\" --pasta \"$1\" 2>&1", PDV_CHECKOUT, shop.Path()});
}

// Whether process `pid` attaches to the database of `params` within 30 s.
bool Attached(const db::ConnectionParams& params, pid_t pid) {
  db::Connection connection;
  connection.Open(params);
  for (int tries = 0; tries < 1500; ++tries) {
    // The monitoring tables show what was when the transaction that reads them started.
    db::Transaction reading(connection);
    if (!reading.Execute("SELECT 1 FROM MON$ATTACHMENTS WHERE MON$REMOTE_PID = ?", {static_cast<int>(pid)}).Empty())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// One round: a back office's open product form on a fresh database, two runs of the tool, and a
// third updater cut short by a signal `cutAfter` once it attached (a tool by SIGINT or SIGHUP, or a checkout
// whose login updates the database by SIGTERM); the form is saved `savedAfter` later.
void RoundBehindAHeldProduct(const testsupport::FirebirdServer& server, int round, std::chrono::milliseconds cutAfter,
                             std::chrono::milliseconds savedAfter) {
  const int signals[] = {SIGTERM, SIGINT, SIGHUP};
  const int signal = signals[round % 3];
  SCOPED_TRACE("round " + std::to_string(round) + ", " + ::sigabbrev_np(signal) + " after " +
               std::to_string(cutAfter.count()) + " ms, saved " + std::to_string(savedAfter.count()) + " ms later");
  testsupport::TempDir shop;
  const db::ConnectionParams owner =
      server.CreateDatabase(shop.File("LOJA.FDB"), {FirebirdDb::DemoScript()}, ShopSchema::BackOffice);
  WriteAlias(shop, owner, owner.database);
  testsupport::OpenProductForm backOffice(owner);
  const std::unique_ptr<testsupport::ChildProcess> updaters[] = {StartTool({"--pasta", shop.Path()}),
                                                                 StartTool({"--pasta", shop.Path()})};
  const bool checkout = signal == SIGTERM;
  const std::unique_ptr<testsupport::ChildProcess> cut =
      checkout ? StartCheckout(shop) : StartTool({"--pasta", shop.Path()});
  ASSERT_TRUE(Attached(owner, cut->Pid())) << LastLine(*cut);
  std::this_thread::sleep_for(cutAfter);
  const int cutStatus = cut->Stop(signal, 15000);
  std::this_thread::sleep_for(savedAfter);
  backOffice.Save();
  for (const auto& updater : updaters) EXPECT_EQ(updater->Stop(0, 120000), 0) << LastLine(*updater);
  // A tool ends on the signal with status 1; the checkout closes as its window would.
  EXPECT_EQ(cutStatus, checkout ? 0 : 1) << LastLine(*cut);
  EXPECT_EQ(testsupport::SchemaDebrisOf(owner), "");
  EXPECT_EQ(Records(owner), 3);
}

TEST(PdvAtualizarBanco, UpdatersAndOneCutShortBehindAHeldProductLeaveTheEngineTablesCleanEveryRound) {
  constexpr int kRounds = 21;
  constexpr int kRoundsAtOnce = 3;
  const testsupport::FirebirdServer server;
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> cutAfter(0, 2500);
  std::uniform_int_distribution<int> savedAfter(0, 1500);
  for (int first = 0; first < kRounds; first += kRoundsAtOnce) {
    std::vector<std::thread> rounds;
    for (int round = first; round < first + kRoundsAtOnce; ++round) {
      rounds.emplace_back(RoundBehindAHeldProduct, std::cref(server), round,
                          std::chrono::milliseconds(cutAfter(random)), std::chrono::milliseconds(savedAfter(random)));
    }
    for (std::thread& round : rounds) round.join();
  }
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
