/*
 * Builds databases from SQL scripts, keeps one template file for each schema and script list, and
 * gives a fixture its own copy of the matching one. The constructor gets the path from
 * TemplateFor, which builds a missing template through the same static Create that callers can use
 * directly. The free functions work on connection parameters alone, each opening connections of
 * its own.
 */
#include "testsupport/firebird_db.h"

#include <ibase.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "app/db/db_error.h"
#include "app/db/db_schema_debris.h"
#include "app/db/db_schema_update.h"
#include "app/db/db_script_runner.h"

namespace testsupport {

namespace {

void ShutdownEngine() { fb_shutdown(0, fb_shutrsn_app_stopped); }

// One template database per schema and distinct list of extra scripts, made on first use.
const std::string& TemplateFor(const std::vector<std::string>& extraScripts, ShopSchema schema) {
  // The mutex stays locked while a template is built, so two threads asking for the same key
  // cannot both create it.
  static std::mutex mutex;
  static TempDir folder;
  static std::map<std::pair<ShopSchema, std::vector<std::string>>, std::string> templates;
  std::lock_guard<std::mutex> lock(mutex);
  // The order of the scripts is part of the key: {a, b} and {b, a} get separate templates.
  const auto key = std::make_pair(schema, extraScripts);
  auto found = templates.find(key);
  if (found != templates.end()) return found->second;
  // Registered after folder is constructed, so at exit the engine shuts down before folder's
  // destructor runs.
  if (templates.empty()) std::atexit(ShutdownEngine);
  db::ConnectionParams params;
  // The map's size numbers the files: template0.fdb, then template1.fdb.
  params.database = folder.File("template" + std::to_string(templates.size()) + ".fdb");
  FirebirdDb::Create(params, extraScripts, schema);
  return templates.emplace(key, params.database).first->second;
}

}  // namespace

// path_ is built from dir_, so dir_ must stay declared first.
FirebirdDb::FirebirdDb(const std::vector<std::string>& extraScripts, ShopSchema schema) : path_(dir_.File("SHOP.FDB")) {
  std::filesystem::copy_file(TemplateFor(extraScripts, schema), path_);
}

db::ConnectionParams FirebirdDb::Params() const {
  db::ConnectionParams params;
  params.database = path_;
  return params;
}

void FirebirdDb::Create(const db::ConnectionParams& params, const std::vector<std::string>& extraScripts,
                        ShopSchema schema) {
  // Only this schema hands the extra scripts over separately; the others append them to one list,
  // so they run on tables already made.
  if (schema == ShopSchema::Current) {
    db::CreateShopDatabase(params, db::ScriptsInFolder(SqlFolder()), extraScripts, false);
    return;
  }
  std::vector<std::string> scripts =
      db::ScriptsInFolder(schema == ShopSchema::BackOffice ? SqlFolder() : PreviousReleaseFolder());
  scripts.insert(scripts.end(), extraScripts.begin(), extraScripts.end());
  db::CreateDatabaseFromScripts(params, scripts, false);
}

OpenProductForm::OpenProductForm(const db::ConnectionParams& params, int productId) {
  connection_.Open(params);
  form_.emplace(connection_);
  // Setting the quantity to itself changes no stock, yet the uncommitted update holds the row.
  form_->Execute("UPDATE PRODUTO SET PRO_QTD_ESTOQUE = PRO_QTD_ESTOQUE WHERE PRO_ID = ?", {productId});
}

void OpenProductForm::Save() { form_->Commit(); }

std::vector<std::string> QueryColumn(const db::ConnectionParams& params, const std::string& sql) {
  db::Connection connection;
  connection.Open(params);
  const db::ResultSet rows = connection.Execute(sql);
  std::vector<std::string> values;
  for (std::size_t row = 0; row < rows.RowCount(); ++row) values.push_back(rows.At(row, 0).AsString());
  return values;
}

std::string SchemaDebrisOf(const db::ConnectionParams& params) {
  db::Connection connection;
  connection.Open(params);
  return db::SchemaDebris(connection);
}

void LeaveSchemaDebris(const db::ConnectionParams& params) {
  // Must outlive the commit below, since its open transaction is what makes that commit fail.
  OpenProductForm backOffice(params);
  db::Connection connection;
  connection.Open(params);
  db::Transaction update(connection, std::chrono::seconds(1));
  update.Execute("CREATE TABLE PDV_RESTO (RES_ID INTEGER NOT NULL PRIMARY KEY)");
  update.Execute("CREATE INDEX IX_PDV_RESTO ON PRODUTO (PRO_DESCRICAO)");
  try {
    // Held is the expected result; another error is passed on, and a commit that succeeds is
    // reported as a failure because it leaves no debris.
    update.Commit();
  } catch (const db::DbError& e) {
    if (e.Cause() == db::DbCause::Held) return;
    throw;
  }
  throw std::runtime_error("the commit met no table in use");
}

std::string FirebirdDb::SqlFolder() { return PDV_SQL_DIR; }

std::string FirebirdDb::DemoScript() { return std::string(PDV_SQL_DIR) + "/demo/demo_data.sql"; }

std::string FirebirdDb::PreviousReleaseFolder() { return PDV_PREVIOUS_RELEASE_DIR; }

std::string FirebirdDb::PreviousReleaseDemoScript() {
  return std::string(PDV_PREVIOUS_RELEASE_DIR) + "/demo/demo_data.sql";
}

}  // namespace testsupport
