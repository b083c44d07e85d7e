// pdv-atualizar-banco [--pasta DIR] [--usuario NOME]
// Brings every company database that ALIAS.INI of the shop folder lists (the folder given by
// --pasta, else the program's) up to the checkout's own updates of the shop's tables,
// applying those it has not recorded, each once; the checkout does the same at login. The
// account is ALIAS.INI's, or NOME with the password in the environment variable
// ISC_PASSWORD, for an account that may alter the tables when the tills' may not. A table
// another program holds (a back office's open form), and another checkout or another run of
// this tool updating the same database, is waited for, up to five minutes, and named on the
// standard output while it is, each cause once. SIGINT, SIGTERM and SIGHUP end it at once,
// wherever it is, but during a commit, which they let end first: a commit cut short would leave
// the engine's own tables with the pages of a table never made. Exit status 0 when every
// database is up to date, 1 when one could not be updated (nothing of it is recorded, and a
// definition that failed left the shop's tables as they were) or a signal ended the run, 2 on
// a wrong command line.
#include <ibase.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/core/start/alias_ini.h"
#include "app/core/start/shop_connections.h"
#include "app/core/start/shop_folder.h"
#include "app/core/start/shop_schema.h"
#include "app/db/db_error.h"
#include "app/db/db_schema_update.h"
#include "util/stop_signals.h"

namespace {

// How long a database waits for a table another program holds.
constexpr std::chrono::minutes kPatience{5};

struct Options {
  std::string pasta;
  std::string usuario;  // empty: ALIAS.INI's
};

Options LerOpcoes(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--usuario" && i + 1 < args.size()) {
      options.usuario = args[++i];
    } else if (args[i] == "--pasta" && i + 1 < args.size()) {
      ++i;
    } else {
      throw std::invalid_argument("Uso: pdv-atualizar-banco [--pasta PASTA_DA_LOJA] [--usuario NOME]");
    }
  }
  options.pasta = PastaDaLoja(args);
  return options;
}

// What the operator can do while the updates wait for `failure` (DbCause::Held or AnotherUpdater).
std::string WhileWaiting(const db::DbError& failure) {
  if (failure.Cause() == db::DbCause::AnotherUpdater) return "espere que ele termine";
  return "feche-o, ou espere que ele grave o que altera";
}

// What the operator can do about failure `e` of the updates of the database of `params`:
// empty when the failure's message says all there is.
std::string WhatToDo(const std::exception& e, const db::ConnectionParams& params, const Options& options) {
  const auto* error = dynamic_cast<const db::DbError*>(&e);
  if (!error) return {};
  switch (error->Cause()) {
    case db::DbCause::Held:
    case db::DbCause::AnotherUpdater:
      return "Depois de " + std::to_string(kPatience.count()) + " minutos de espera, " + WaitedFor(*error) + ": " +
             WhileWaiting(*error) + ", e rode de novo.";
    case db::DbCause::LoginRefused:
      if (options.usuario.empty() || std::getenv("ISC_PASSWORD")) return {};
      return "A senha da conta " + options.usuario +
             " vai na variável de ambiente ISC_PASSWORD, que não está definida: ISC_PASSWORD=... " +
             ComandoAtualizarBanco(options.pasta, options.usuario);
    case db::DbCause::NoPrivilege:
      try {
        db::Connection conexao;
        conexao.Open(params);
        return "A conta " + (params.user.empty() ? std::string("em uso") : params.user) +
               " não pode alterar as tabelas do banco. " + OwnersAccountAdvice(conexao, options.pasta);
      } catch (const std::exception&) {
        return {};
      }
    default: return {};
  }
}

int Run(const std::vector<std::string>& args) {
  Options options;
  AliasIni alias;
  try {
    options = LerOpcoes(args);
    alias = LerAliasIni(options.pasta);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  if (!alias.existe || alias.empresas.empty()) {
    std::fprintf(stderr, "A pasta %s não tem ALIAS.INI com os bancos de dados da loja.\n", options.pasta.c_str());
    return 1;
  }
  const ShopConnections conexoes(options.pasta);
  std::set<std::string> feitos;
  int resultado = 0;
  for (const EmpresaBD& empresa : alias.empresas) {
    db::ConnectionParams params = conexoes.Params(alias, empresa.banco);
    if (!feitos.insert(params.database).second) continue;
    if (!options.usuario.empty()) {
      params.user = options.usuario;
      params.password.clear();
    }
    std::set<std::string> told;  // what it waits for, each told once
    db::SchemaUpdateWait wait{kPatience, [&](const db::DbError& failure) {
                                const std::string waitedFor = WaitedFor(failure);
                                if (!told.insert(waitedFor).second) return;
                                std::printf("Banco de dados %s: esperando até %d minutos: %s; %s.\n",
                                            params.database.c_str(), static_cast<int>(kPatience.count()),
                                            waitedFor.c_str(), WhileWaiting(failure).c_str());
                                std::fflush(stdout);
                              }};
    try {
      const std::vector<std::string> aplicadas = db::ApplySchemaUpdates(params, db::CheckoutSchemaUpdates(), wait);
      if (aplicadas.empty()) {
        std::printf("Banco de dados %s: já atualizado.\n", params.database.c_str());
      } else {
        std::printf("Banco de dados %s: atualizações aplicadas: %s.\n", params.database.c_str(),
                    NomesDasAtualizacoes(aplicadas).c_str());
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "Banco de dados %s: as atualizações não puderam ser aplicadas: %s\n",
                   params.database.c_str(), e.what());
      if (const std::string whatToDo = WhatToDo(e, params, options); !whatToDo.empty())
        std::fprintf(stderr, "%s\n", whatToDo.c_str());
      resultado = 1;
    }
  }
  return resultado;
}

// Ends the program on a stop signal, where the run is: the engine rolls back the transaction it
// was in, so a try cut short records nothing; a commit under way has ended first.
[[noreturn]] void EndOnSignal(int signal) {
  std::fflush(stdout);
  std::fprintf(stderr, "pdv-atualizar-banco interrompido por %s.\n", util::StopSignalName(signal));
  std::fflush(stderr);
  _exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  util::HandleStopSignals(EndOnSignal);
  const int result = Run(std::vector<std::string>(argv + 1, argv + argc));
  fb_shutdown(0, fb_shutrsn_app_stopped);
  return result;
}
