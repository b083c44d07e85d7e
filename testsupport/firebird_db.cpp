#include "testsupport/firebird_db.h"

#include <ibase.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "app/db/db_script_runner.h"

namespace testsupport {

namespace {

void ShutdownEngine() { fb_shutdown(0, fb_shutrsn_app_stopped); }

// One template database per distinct list of extra scripts, made on first use.
const std::string& TemplateFor(const std::vector<std::string>& extraScripts) {
  static std::mutex mutex;
  static TempDir folder;
  static std::map<std::vector<std::string>, std::string> templates;
  std::lock_guard<std::mutex> lock(mutex);
  auto found = templates.find(extraScripts);
  if (found != templates.end()) return found->second;
  if (templates.empty()) std::atexit(ShutdownEngine);
  std::vector<std::string> scripts = db::ScriptsInFolder(FirebirdDb::SqlFolder());
  scripts.insert(scripts.end(), extraScripts.begin(), extraScripts.end());
  db::ConnectionParams params;
  params.database = folder.File("template" + std::to_string(templates.size()) + ".fdb");
  db::CreateDatabaseFromScripts(params, scripts, false);
  return templates.emplace(extraScripts, params.database).first->second;
}

}  // namespace

FirebirdDb::FirebirdDb(const std::vector<std::string>& extraScripts) : path_(dir_.File("SHOP.FDB")) {
  std::filesystem::copy_file(TemplateFor(extraScripts), path_);
}

db::ConnectionParams FirebirdDb::Params() const {
  db::ConnectionParams params;
  params.database = path_;
  return params;
}

std::string FirebirdDb::SqlFolder() { return PDV_SQL_DIR; }

std::string FirebirdDb::DemoScript() { return std::string(PDV_SQL_DIR) + "/demo/demo_data.sql"; }

}  // namespace testsupport
