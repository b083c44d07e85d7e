#include "app/db/db_schema_debris.h"

#include <chrono>
#include <cstddef>

namespace db {

namespace {

// Pages and formats of a table numbered above every table the engine has: the number the next
// table made takes, which then fails to be made (its pages are there) or gets a second format
// of the same number. A row per page and per format.
constexpr const char* kDebris =
    "SELECT 'P', P.RDB$RELATION_ID, P.RDB$PAGE_TYPE FROM RDB$PAGES P WHERE P.RDB$RELATION_ID > "
    "(SELECT MAX(RDB$RELATION_ID) FROM RDB$RELATIONS) "
    "UNION ALL "
    "SELECT 'F', F.RDB$RELATION_ID, F.RDB$FORMAT FROM RDB$FORMATS F WHERE F.RDB$RELATION_ID > "
    "(SELECT MAX(RDB$RELATION_ID) FROM RDB$RELATIONS)";

// The most leftovers an account names.
constexpr std::size_t kNamed = 5;

}  // namespace

std::string SchemaDebris(Connection& connection) {
  ResultSet rows;
  try {
    Transaction reading(connection, TransactionOptions{std::chrono::seconds(1), true});
    rows = reading.Execute(kDebris);
  } catch (const DbError& e) {
    // Another transaction is making a table (it writes RDB$RELATIONS): another run of the
    // updates, as a rule.
    if (e.Cause() != DbCause::Held) throw;
    throw DbError(e.what(), e.SqlCode(), DbCause::AnotherUpdater, "RDB$RELATIONS");
  }
  std::string account;
  std::size_t named = 0;
  std::string last;
  for (std::size_t row = 0; row < rows.RowCount(); ++row) {
    const std::string table = "da tabela número " + rows.At(row, 1).AsString();
    const std::string leftover =
        rows.At(row, 0).AsString() == "P" ? "páginas " + table : "formato " + rows.At(row, 2).AsString() + " " + table;
    if (leftover == last) continue;  // a table's pages are named once
    last = leftover;
    if (++named <= kNamed) account += (account.empty() ? "" : "; ") + leftover;
  }
  if (named > kNamed) account += "; e outros " + std::to_string(named - kNamed);
  return account;
}

DbError SchemaDebrisError(const std::string& database, const std::string& debris) {
  return DbError("as tabelas internas do banco guardam restos de uma alteração de tabelas que não terminou (" + debris +
                     "), e nenhuma tabela pode ser criada nele até que seja refeito por uma cópia de segurança "
                     "restaurada com o gbak. Com todos os programas fora do banco, faça a cópia (gbak -b " +
                     database +
                     " copia.fbk), restaure-a num arquivo novo (gbak -c copia.fbk NOVO.FDB) e ponha o "
                     "arquivo novo no lugar deste",
                 0, DbCause::SchemaDebris);
}

}  // namespace db
