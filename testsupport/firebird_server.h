#pragma once
// A Firebird 3 server on loopback for tests that need several processes on one database
// (Debian's firebird3.0-server, scripts/deps-test.txt). scripts/test starts one for the
// whole run through scripts/firebird-server and names its folder in PDV_FIREBIRD_SERVER;
// without it (a test program run by hand) the fixture starts its own through the same
// script and stops it when it goes. Databases on it are made from the project's schema
// scripts by the project's own script runner, with forced writes off.
#include <memory>
#include <string>
#include <vector>

#include "app/db/db_connection.h"
#include "testsupport/firebird_db.h"
#include "testsupport/temp_dir.h"

namespace testsupport {

class FirebirdServer {
 public:
  FirebirdServer();
  ~FirebirdServer();
  FirebirdServer(const FirebirdServer&) = delete;
  FirebirdServer& operator=(const FirebirdServer&) = delete;

  // "127.0.0.1/<port>": the host part of a database text.
  const std::string& Host() const { return host_; }
  const std::string& User() const { return user_; }
  const std::string& Password() const { return password_; }

  // The connection to database file `path` through this server.
  db::ConnectionParams Params(const std::string& path) const;
  // A new database file `path` served by this server: the schema, then `extraScripts`.
  db::ConnectionParams CreateDatabase(const std::string& path, const std::vector<std::string>& extraScripts,
                                      ShopSchema schema = ShopSchema::Current) const;

  // The server's second account, a till's that owns nothing: on a database of this server it
  // may use what GrantToClerk granted it, and never alter a table.
  const std::string& ClerkUser() const { return clerkUser_; }
  db::ConnectionParams ClerkParams(const std::string& path) const;
  // Lets the second account read and write every table, run every procedure and use every
  // generator of the database file `path`.
  void GrantToClerk(const std::string& path) const;

 private:
  std::unique_ptr<TempDir> ownFolder_;  // only for a server started here
  std::string folder_;
  std::string host_;
  std::string user_;
  std::string password_;
  std::string clerkUser_;
  std::string clerkPassword_;
};

}  // namespace testsupport
