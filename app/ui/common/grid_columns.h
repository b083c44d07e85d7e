#pragma once
// The columns a grid shows of a query: each with its caption and the way its numbers show,
// set once on the grid's model.
#include <span>
#include <string>
#include <vector>

#include "app/ui/common/db_result_model.h"

namespace app {

// Decimals of a column whose numbers show as stored.
inline constexpr int kAsStored = -1;
// Decimals of a column of codes held as numbers (bar codes, numbers of documents): shown
// whole as their digits.
inline constexpr int kCode = -2;

struct GridColumn {
  const char* caption;
  const char* column;  // of the query
  int decimals;        // fixed decimals, kAsStored or kCode
};

// Captions and number formats of `columns` on `model`, the first column of the grid first.
void SetGridColumns(db::ResultModel& model, std::span<const GridColumn> columns);
// The query's column names of `columns`, in the grid's order.
std::vector<std::string> GridColumnNames(std::span<const GridColumn> columns);

}  // namespace app
