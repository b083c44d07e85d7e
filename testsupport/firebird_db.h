#pragma once
// A temporary Firebird database file, opened with the embedded engine: by default a shop
// database as a new installation makes it (the shop's tables of app/sql, the given scripts,
// then the checkout's updates, recorded); or one made by the previous release's scripts
// (testsupport/previous_release: its tables and its demo data as they shipped, without the
// updates that came after), as a shop that updates the checkout has it; or one its back
// office made (the shop's tables of app/sql alone, none of the checkout's updates), as a
// checkout meets it the first time. Each kind is built
// once per test program and copied for each fixture, so every test starts from a fresh
// database without paying for the DDL again. Forced writes are off (nothing here must
// survive a crash). The engine is shut down at exit.
#include <optional>
#include <string>
#include <vector>

#include "app/db/db_connection.h"
#include "testsupport/temp_dir.h"

namespace testsupport {

enum class ShopSchema { Current, PreviousRelease, BackOffice };

class FirebirdDb {
 public:
  // The schema alone, or the schema followed by the given scripts (paths).
  explicit FirebirdDb(const std::vector<std::string>& extraScripts = {}, ShopSchema schema = ShopSchema::Current);

  const std::string& Path() const { return path_; }
  const std::string& Folder() const { return dir_.Path(); }
  db::ConnectionParams Params() const;

  static std::string SqlFolder();   // app/sql of the source tree
  static std::string DemoScript();  // app/sql/demo/demo_data.sql
  // The previous release's scripts: its schema (every script of the folder) and its demo data.
  static std::string PreviousReleaseFolder();
  static std::string PreviousReleaseDemoScript();

  // A new database file `params.database` of `schema`, followed by `extraScripts`.
  static void Create(const db::ConnectionParams& params, const std::vector<std::string>& extraScripts,
                     ShopSchema schema);

 private:
  TempDir dir_;
  std::string path_;
};

// Another program holding a product changed and not saved, as a back office's open product
// form does: its transaction keeps the row, and the table PRODUTO in use, until Save().
class OpenProductForm {
 public:
  explicit OpenProductForm(const db::ConnectionParams& params, int productId = 1);
  void Save();

 private:
  db::Connection connection_;
  std::optional<db::Transaction> form_;
};

// The first column of each row `sql` gives on the database of `params`, as text, on a
// connection of its own.
std::vector<std::string> QueryColumn(const db::ConnectionParams& params, const std::string& sql);

// What the engine's own tables of the database of `params` keep of a table a change cut short
// (db::SchemaDebris): empty when nothing.
std::string SchemaDebrisOf(const db::ConnectionParams& params);

// What an updater of the previous release left in the engine's tables of the database of
// `params` when a commit failed: a new table and an index on PRODUTO made in one transaction,
// whose commit meets PRODUTO in use by a back office's open form. The engine keeps the format it
// wrote for the table never made (db_schema_debris.h); the database is otherwise as it was.
void LeaveSchemaDebris(const db::ConnectionParams& params);

}  // namespace testsupport
