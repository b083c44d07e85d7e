// The login up to the accepted operator: both main connections to the shop's database (with
// the check that the checkout's updates are recorded) and the operator's login and password
// looked up, on the embedded engine and on a Firebird server;
// and, apart, the first login on a database of the previous release, which applies them.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "app/core/start/alias_ini.h"
#include "app/core/start/login_check.h"
#include "app/core/start/shop_connections.h"
#include "testsupport/firebird_db.h"
#include "testsupport/firebird_server.h"
#include "testsupport/temp_dir.h"

namespace {

void BM_LoginUpToTheAcceptedOperator(benchmark::State& state) {
  testsupport::TempDir folder;
  std::unique_ptr<testsupport::FirebirdServer> server;
  std::unique_ptr<testsupport::FirebirdDb> embedded;
  AliasIni alias;
  std::string database;
  if (state.range(0) == 1) {
    server = std::make_unique<testsupport::FirebirdServer>();
    const db::ConnectionParams params =
        server->CreateDatabase(folder.File("LOJA.FDB"), {testsupport::FirebirdDb::DemoScript()});
    alias.usuario = params.user;
    alias.senha = params.password;
    database = params.database;
  } else {
    embedded =
        std::make_unique<testsupport::FirebirdDb>(std::vector<std::string>{testsupport::FirebirdDb::DemoScript()});
    database = embedded->Path();
  }
  ShopConnections connections(folder.Path());
  for (auto _ : state) {
    connections.Conectar(alias, database);
    if (!ConferirSenha(connections.fdcConexao, "CAIXA1", "1234")) state.SkipWithError("CAIXA1 not accepted");
  }
}
BENCHMARK(BM_LoginUpToTheAcceptedOperator)->ArgName("server")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first login on the embedded database of the previous release: the updates applied.
void BM_FirstLoginOnThePreviousReleasesDatabase(benchmark::State& state) {
  testsupport::TempDir folder;
  ShopConnections connections(folder.Path());
  std::optional<testsupport::FirebirdDb> previous;
  for (auto _ : state) {
    state.PauseTiming();
    connections.fdcConexao.Close();
    connections.uniConexao.Close();
    previous.emplace(std::vector<std::string>{testsupport::FirebirdDb::PreviousReleaseDemoScript()},
                     testsupport::ShopSchema::PreviousRelease);
    state.ResumeTiming();
    connections.Conectar(AliasIni{}, previous->Path());
  }
}
BENCHMARK(BM_FirstLoginOnThePreviousReleasesDatabase)->Unit(benchmark::kMillisecond);

}  // namespace
