// pdv-criar-banco ARQUIVO.FDB TABELAS [DADOS...]
// Creates a new shop database file with the embedded engine: the shop's own tables from
// TABELAS (a script, or a folder standing for its *.sql files in name order), then the
// checkout's own updates of them, applied and recorded as the checkout would at its first
// login, then the data scripts DADOS (demo data, say). An existing file is never touched
// (pdv-atualizar-banco brings one up to date).
#include <ibase.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/db/db_schema_update.h"
#include "app/db/db_script_runner.h"
#include "util/files.h"

namespace {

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
  try {
    db::CreateShopDatabase(params, tables, data);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Falha ao criar o banco de dados %s: %s\n", params.database.c_str(), e.what());
    return 1;
  }
  std::printf("Banco de dados %s criado.\n", params.database.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int result = Run(argc, argv);
  fb_shutdown(0, fb_shutrsn_app_stopped);
  return result;
}
