/*
 * Looks up columns by name and copies chosen ones into a new result, leaving the source as it was.
 */
#include "app/db/db_result_set.h"

#include "app/db/db_error.h"
#include "util/strings.h"

namespace db {

std::size_t ResultSet::ColumnIndex(std::string_view name) const {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    // Where two columns share a name, the first wins.
    if (util::SameText(columns_[i], name)) return i;
  }
  throw DbError("Campo " + std::string(name) + " não encontrado");
}

ResultSet ResultSet::Select(const std::vector<std::string>& columns) const {
  if (columns_.empty()) return ResultSet(columns);
  std::vector<std::size_t> from;
  // Names are resolved before the rows, so an unknown one throws even when there are none.
  for (const std::string& column : columns) from.push_back(ColumnIndex(column));
  ResultSet selected(columns);
  for (const std::vector<Value>& row : rows_) {
    std::vector<Value> values;
    values.reserve(from.size());
    for (std::size_t column : from) values.push_back(row.at(column));
    selected.AddRow(std::move(values));
  }
  return selected;
}

}  // namespace db
