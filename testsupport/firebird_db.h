#pragma once
// A temporary Firebird database file made from the project's schema scripts (app/sql)
// by the project's own script runner, opened with the embedded engine. The schema is
// built once per test program and copied for each fixture, so every test starts from
// a fresh database without paying for the DDL again. Forced writes are off (nothing
// here must survive a crash). The engine is shut down at exit.
#include <string>
#include <vector>

#include "app/db/db_connection.h"
#include "testsupport/temp_dir.h"

namespace testsupport {

class FirebirdDb {
 public:
  // The schema alone, or the schema followed by the given scripts (paths).
  explicit FirebirdDb(const std::vector<std::string>& extraScripts = {});

  const std::string& Path() const { return path_; }
  const std::string& Folder() const { return dir_.Path(); }
  db::ConnectionParams Params() const;

  static std::string SqlFolder();   // app/sql of the source tree
  static std::string DemoScript();  // app/sql/demo/demo_data.sql

 private:
  TempDir dir_;
  std::string path_;
};

}  // namespace testsupport
