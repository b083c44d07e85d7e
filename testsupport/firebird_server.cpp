/*
 * Gives tests a Firebird server reached by host name, either a shared one named by
 * PDV_FIREBIRD_SERVER or one started by script in a temporary folder. Both kinds are described by
 * server.env in the server's folder, which the constructor reads once the server is there. Params
 * builds on those values, and the other methods build on Params. GrantToClerk has to come after
 * the database's objects are created, because it grants only on what it finds then.
 */
#include "testsupport/firebird_server.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>

#include "testsupport/child_process.h"
#include "testsupport/firebird_db.h"
#include "util/files.h"

namespace testsupport {

namespace {

constexpr int kScriptTimeoutMs = 60000;

// Runs the script to its end, for at most 60000 ms, and takes a result other than 0 as failure.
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
    // Splits at the first equals sign, so A=b=c gives A the value b=c. Lines without one are
    // skipped, and a repeated key keeps its last value.
    const auto equals = line.find('=');
    if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return values;
}

}  // namespace

FirebirdServer::FirebirdServer() {
  // A variable set to an empty string counts as unset.
  if (const char* shared = std::getenv("PDV_FIREBIRD_SERVER"); shared && *shared) {
    folder_ = shared;
  } else {
    ownFolder_ = std::make_unique<TempDir>();
    folder_ = ownFolder_->File("server");
    RunServerScript("start", folder_);
  }
  std::map<std::string, std::string> env = ReadServerEnv(folder_);
  // A missing key reads as an empty string. Host and user are required below, while a missing
  // clerk account matters only when ClerkParams is called.
  host_ = env["PDV_FIREBIRD_HOST"];
  user_ = env["PDV_FIREBIRD_USER"];
  password_ = env["PDV_FIREBIRD_PASSWORD"];
  clerkUser_ = env["PDV_FIREBIRD_CLERK_USER"];
  clerkPassword_ = env["PDV_FIREBIRD_CLERK_PASSWORD"];
  if (host_.empty() || user_.empty()) throw std::runtime_error("no Firebird server described in " + folder_);
}

FirebirdServer::~FirebirdServer() {
  // A null ownFolder_ marks a shared server, which is left running for its other users.
  if (!ownFolder_) return;
  // An exception leaving a destructor would end the test program.
  try {
    RunServerScript("stop", folder_);
  } catch (const std::exception&) {
    // The server's folder goes with ownFolder_ all the same.
  }
}

db::ConnectionParams FirebirdServer::Params(const std::string& path) const {
  db::ConnectionParams params;
  // Host h and path /d/shop.fdb give h:/d/shop.fdb, so the server resolves the path, not the
  // client.
  params.database = host_ + ":" + path;
  params.user = user_;
  params.password = password_;
  return params;
}

db::ConnectionParams FirebirdServer::CreateDatabase(const std::string& path,
                                                    const std::vector<std::string>& extraScripts,
                                                    ShopSchema schema) const {
  const db::ConnectionParams params = Params(path);
  FirebirdDb::Create(params, extraScripts, schema);
  return params;
}

db::ConnectionParams FirebirdServer::ClerkParams(const std::string& path) const {
  if (clerkUser_.empty()) throw std::runtime_error("no second account described in " + folder_);
  db::ConnectionParams params = Params(path);
  params.user = clerkUser_;
  params.password = clerkPassword_;
  return params;
}

void FirebirdServer::GrantToClerk(const std::string& path) const {
  // Asked for first, so a missing second account throws before a connection is opened.
  const std::string clerk = ClerkParams(path).user;
  db::Connection connection;
  connection.Open(Params(path));
  const struct {
    const char* names;
    const char* grant;
  } kinds[] = {
      {"SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0", "ALL ON "},
      {"SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
       "EXECUTE ON PROCEDURE "},
      {"SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
       "USAGE ON GENERATOR "},
  };
  // The catalogue pads names with blanks, hence TRIM, and a null system flag counts as a user's
  // object. For the table PRODUTO the statement starts GRANT ALL ON PRODUTO TO.
  for (const auto& kind : kinds) {
    const db::ResultSet names = connection.Execute(kind.names);
    for (std::size_t row = 0; row < names.RowCount(); ++row) {
      connection.Execute(std::string("GRANT ") + kind.grant + names.At(row, 0).AsString() + " TO " + clerk);
    }
  }
}

}  // namespace testsupport
