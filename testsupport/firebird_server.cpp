#include "testsupport/firebird_server.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>

#include "app/db/db_script_runner.h"
#include "testsupport/child_process.h"
#include "testsupport/firebird_db.h"
#include "util/files.h"

namespace testsupport {

namespace {

constexpr int kScriptTimeoutMs = 60000;

void RunServerScript(const std::string& command, const std::string& folder) {
  ChildProcess script({PDV_FIREBIRD_SERVER_SCRIPT, command, folder});
  if (script.Stop(0, kScriptTimeoutMs) != 0) {
    throw std::runtime_error("scripts/firebird-server " + command +
                             " failed (is firebird3.0-server installed? "
                             "scripts/test installs scripts/deps-test.txt)");
  }
}

// The KEY=VALUE lines of the server's server.env.
std::map<std::string, std::string> ReadServerEnv(const std::string& folder) {
  std::map<std::string, std::string> values;
  std::istringstream lines(util::ReadTextFile(util::JoinPath(folder, "server.env")));
  for (std::string line; std::getline(lines, line);) {
    const auto equals = line.find('=');
    if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return values;
}

}  // namespace

FirebirdServer::FirebirdServer() {
  if (const char* shared = std::getenv("PDV_FIREBIRD_SERVER"); shared && *shared) {
    folder_ = shared;
  } else {
    ownFolder_ = std::make_unique<TempDir>();
    folder_ = ownFolder_->File("server");
    RunServerScript("start", folder_);
  }
  std::map<std::string, std::string> env = ReadServerEnv(folder_);
  host_ = env["PDV_FIREBIRD_HOST"];
  user_ = env["PDV_FIREBIRD_USER"];
  password_ = env["PDV_FIREBIRD_PASSWORD"];
  if (host_.empty() || user_.empty()) throw std::runtime_error("no Firebird server described in " + folder_);
}

FirebirdServer::~FirebirdServer() {
  if (!ownFolder_) return;
  try {
    RunServerScript("stop", folder_);
  } catch (const std::exception&) {
    // The server's folder goes with ownFolder_ all the same.
  }
}

db::ConnectionParams FirebirdServer::Params(const std::string& path) const {
  db::ConnectionParams params;
  params.database = host_ + ":" + path;
  params.user = user_;
  params.password = password_;
  return params;
}

db::ConnectionParams FirebirdServer::CreateDatabase(const std::string& path,
                                                    const std::vector<std::string>& extraScripts) const {
  std::vector<std::string> scripts = db::ScriptsInFolder(FirebirdDb::SqlFolder());
  scripts.insert(scripts.end(), extraScripts.begin(), extraScripts.end());
  const db::ConnectionParams params = Params(path);
  db::CreateDatabaseFromScripts(params, scripts, false);
  return params;
}

}  // namespace testsupport
