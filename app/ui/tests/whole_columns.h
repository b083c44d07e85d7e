#pragma once
// Whether a grid shows every column whole: each shown column as wide as its widest cell and
// its caption need (but `except`, a column that takes what room is left). Names the first
// column cut, with the width it has and the width it needs. And whether the shown columns
// fill the grid's width: no room left empty after the last one and none scrolled out of view.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <optional>

namespace guitest {

inline ::testing::AssertionResult ShowsEveryColumnWhole(const QTableView& grid,
                                                        std::optional<int> except = std::nullopt) {
  const QAbstractItemView& view = grid;  // where the cells' width is public
  const QHeaderView& header = *grid.horizontalHeader();
  for (int column = 0; column < grid.model()->columnCount(); ++column) {
    if (column == except || grid.isColumnHidden(column)) continue;
    const int needed = std::max(view.sizeHintForColumn(column), header.sectionSizeHint(column));
    if (grid.columnWidth(column) < needed) {
      return ::testing::AssertionFailure()
             << "\"" << grid.model()->headerData(column, Qt::Horizontal).toString().toStdString() << "\" is "
             << grid.columnWidth(column) << " pixels wide and needs " << needed;
    }
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult FillsItsWidth(const QTableView& grid) {
  const QHeaderView& header = *grid.horizontalHeader();
  const int columns = header.length();
  const int room = grid.viewport()->width();
  if (columns != room) {
    return ::testing::AssertionFailure() << "the columns take " << columns << " of " << room << " pixels";
  }
  if (grid.horizontalScrollBar()->isVisible()) return ::testing::AssertionFailure() << "it scrolls sideways";
  return ::testing::AssertionSuccess();
}

}  // namespace guitest
