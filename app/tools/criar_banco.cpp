// pdv-criar-banco ARQUIVO.FDB SCRIPT|PASTA...
// Creates a new shop database file with the embedded engine from the schema scripts (a
// folder stands for its *.sql files in name order), then applies and records the checkout's
// own updates of the shop's tables, as the checkout would at its first login. An existing
// file is never touched (pdv-atualizar-banco brings one up to date).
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
    std::fprintf(stderr, "Uso: %s ARQUIVO.FDB SCRIPT|PASTA...\n", argv[0]);
    return 2;
  }
  db::ConnectionParams params;
  params.database = argv[1];
  if (util::FileExists(params.database)) {
    std::printf("O banco de dados %s já existe; nada foi alterado.\n", params.database.c_str());
    return 0;
  }
  std::vector<std::string> scripts;
  for (int i = 2; i < argc; ++i) {
    if (util::DirectoryExists(argv[i])) {
      for (const std::string& script : db::ScriptsInFolder(argv[i])) scripts.push_back(script);
    } else {
      scripts.emplace_back(argv[i]);
    }
  }
  try {
    db::CreateShopDatabase(params, scripts);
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
