/*
 * Applies column descriptions to a model by position and lists their query names in the same
 * order.
 */
#include "app/ui/common/grid_columns.h"

namespace app {

void SetGridColumns(db::ResultModel& model, std::span<const GridColumn> columns) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const int column = static_cast<int>(i);
    model.SetCaption(column, columns[i].caption);
    // Negative values are markers, not digit counts: -1 sets no format, -2 only the code one.
    if (columns[i].decimals >= 0) model.SetDecimals(column, columns[i].decimals);
    if (columns[i].decimals == kCode) model.SetCode(column);
  }
}

std::vector<std::string> GridColumnNames(std::span<const GridColumn> columns) {
  std::vector<std::string> names;
  for (const GridColumn& column : columns) names.emplace_back(column.column);
  return names;
}

}  // namespace app
