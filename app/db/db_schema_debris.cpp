#include "app/db/db_schema_debris.h"

#include <chrono>
#include <cstddef>

namespace db {

namespace {

// Pages of a table the engine does not have, formats of one it does not have or beyond the
// format its table has: a row per table for the pages, a row per format.
constexpr const char* kDebris =
    "SELECT 'P', P.RDB$RELATION_ID, 0 FROM RDB$PAGES P WHERE P.RDB$RELATION_ID IS NOT NULL AND NOT EXISTS "
    "(SELECT 1 FROM RDB$RELATIONS R WHERE R.RDB$RELATION_ID = P.RDB$RELATION_ID) GROUP BY P.RDB$RELATION_ID "
    "UNION ALL "
    "SELECT 'F', F.RDB$RELATION_ID, F.RDB$FORMAT FROM RDB$FORMATS F WHERE NOT EXISTS "
    "(SELECT 1 FROM RDB$RELATIONS R WHERE R.RDB$RELATION_ID = F.RDB$RELATION_ID AND F.RDB$FORMAT <= R.RDB$FORMAT)";

// The most leftovers an account names.
constexpr std::size_t kNamed = 5;

}  // namespace

std::string SchemaDebris(Connection& connection) {
  ResultSet rows;
  try {
    Transaction reading(connection, TransactionOptions{std::chrono::seconds(1), true});
    rows = reading.Execute(kDebris);
  } catch (const DbError& e) {
    // Only a change of the tables writes these rows: another run of the updates, as a rule.
    if (e.Cause() != DbCause::Held) throw;
    throw DbError(e.what(), e.SqlCode(), DbCause::AnotherUpdater, e.Table());
  }
  std::string account;
  for (std::size_t row = 0; row < rows.RowCount() && row < kNamed; ++row) {
    const std::string table = "da tabela número " + rows.At(row, 1).AsString();
    account += (account.empty() ? "" : "; ") + (rows.At(row, 0).AsString() == "P"
                                                    ? "páginas " + table
                                                    : "formato " + rows.At(row, 2).AsString() + " " + table);
  }
  if (rows.RowCount() > kNamed) account += "; e outros " + std::to_string(rows.RowCount() - kNamed);
  return account;
}

DbError SchemaDebrisError(const std::string& database, const std::string& debris) {
  return DbError("as tabelas internas do banco guardam restos de uma alteração de tabelas que não terminou (" + debris +
                     "), e nenhuma tabela pode ser criada nem alterada nele até que seja refeito por uma cópia de "
                     "segurança restaurada com o gbak. Com todos os programas fora do banco, faça a cópia (gbak -b " +
                     database +
                     " copia.fbk), restaure-a num arquivo novo (gbak -c copia.fbk NOVO.FDB) e ponha o "
                     "arquivo novo no lugar deste",
                 0, DbCause::SchemaDebris);
}

}  // namespace db
