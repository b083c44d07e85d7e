#pragma once
// Whether a grid shows every column whole: each as wide as its widest cell and its caption
// need. Names the first column cut, with the width it has and the width it needs.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace guitest {

inline ::testing::AssertionResult ShowsEveryColumnWhole(const QTableView& grid) {
  const QAbstractItemView& view = grid;  // where the cells' width is public
  const QHeaderView& header = *grid.horizontalHeader();
  for (int column = 0; column < grid.model()->columnCount(); ++column) {
    const int needed = std::max(view.sizeHintForColumn(column), header.sectionSizeHint(column));
    if (grid.columnWidth(column) < needed) {
      return ::testing::AssertionFailure()
             << "\"" << grid.model()->headerData(column, Qt::Horizontal).toString().toStdString() << "\" is "
             << grid.columnWidth(column) << " pixels wide and needs " << needed;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace guitest
