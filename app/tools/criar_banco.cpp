// pdv-criar-banco ARQUIVO.FDB TABELAS [DADOS...]
// Creates a new shop database file with the embedded engine: the shop's own tables from
// TABELAS (a script, or a folder standing for its *.sql files in name order), then the
// checkout's own updates of them, applied and recorded as the checkout would at its first
// login, then the data scripts DADOS (demo data, say). An existing file is never touched
// (pdv-atualizar-banco brings one up to date). SIGINT, SIGTERM and SIGHUP end it at once, but
// during a commit of the updates, which they let end first; a file it had begun is removed.
#include <ibase.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/db/db_schema_update.h"
#include "app/db/db_script_runner.h"
#include "util/files.h"
#include "util/stop_signals.h"

namespace {

// The database file this run is making, until it is whole.
std::atomic<const char*> unfinished{nullptr};

// Ends the program on a stop signal, removing the file it had begun.
[[noreturn]] void EndOnSignal(int signal) {
  std::fflush(stdout);
  if (const char* file = unfinished.load()) {
    std::remove(file);
    std::fprintf(stderr, "pdv-criar-banco interrompido por %s; o banco de dados %s não foi criado.\n",
                 util::StopSignalName(signal), file);
  } else {
    std::fprintf(stderr, "pdv-criar-banco interrompido por %s.\n", util::StopSignalName(signal));
  }
  std::fflush(stderr);
  _exit(1);
}

int Run(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "Uso: %s ARQUIVO.FDB TABELAS [DADOS...]\n", argv[0]);
    return 2;
  }
  db::ConnectionParams params;
  params.database = argv[1];
  if (util::FileExists(params.database)) {
    std::printf("O banco de dados %s já existe; nada foi alterado.\n", params.database.c_str());
    return 0;
  }
  const std::vector<std::string> tables =
      util::DirectoryExists(argv[2]) ? db::ScriptsInFolder(argv[2]) : std::vector<std::string>{argv[2]};
  const std::vector<std::string> data(argv + 3, argv + argc);
  unfinished = params.database.c_str();
  try {
    db::CreateShopDatabase(params, tables, data);
    unfinished = nullptr;
  } catch (const std::exception& e) {
    unfinished = nullptr;
    std::fprintf(stderr, "Falha ao criar o banco de dados %s: %s\n", params.database.c_str(), e.what());
    return 1;
  }
  std::printf("Banco de dados %s criado.\n", params.database.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  util::HandleStopSignals(EndOnSignal);
  const int result = Run(argc, argv);
  fb_shutdown(0, fb_shutrsn_app_stopped);
  return result;
}
