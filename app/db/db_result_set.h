#pragma once
// The rows a statement returned, held in memory with their column names (upper case,
// as the engine reports them in dialect 1). Column names match ignoring case.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/db/db_value.h"

namespace db {

class ResultSet {
 public:
  ResultSet() = default;
  explicit ResultSet(std::vector<std::string> columns) : columns_(std::move(columns)) {}

  const std::vector<std::string>& Columns() const { return columns_; }
  std::size_t ColumnCount() const { return columns_.size(); }
  std::size_t RowCount() const { return rows_.size(); }
  bool Empty() const { return rows_.empty(); }

  // Throws DbError "Campo NOME não encontrado" for an unknown column.
  std::size_t ColumnIndex(std::string_view name) const;
  const Value& At(std::size_t row, std::size_t column) const { return rows_.at(row).at(column); }
  const Value& operator()(std::size_t row, std::string_view column) const { return At(row, ColumnIndex(column)); }

  void AddRow(std::vector<Value> row) { rows_.push_back(std::move(row)); }

  // The given columns of every row, in the given order (for a grid that shows a few
  // columns of a query). A result without columns (no query run yet) gives an empty result
  // of those columns. Throws DbError for an unknown column.
  ResultSet Select(const std::vector<std::string>& columns) const;

 private:
  std::vector<std::string> columns_;
  std::vector<std::vector<Value>> rows_;
};

}  // namespace db
