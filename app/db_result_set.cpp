/*
 * Finds a column's position by name: the first match wins, and an unknown name throws a DbError
 * carrying it.
 */
#include "app/db_result_set.h"

#include "app/db_error.h"
#include "util/strings.h"

namespace db {

std::size_t ResultSet::ColumnIndex(std::string_view name) const {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (util::SameText(columns_[i], name)) return i;
  }
  throw DbError("Campo " + std::string(name) + " não encontrado");
}

}  // namespace db
