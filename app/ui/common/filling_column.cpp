#include "app/ui/common/filling_column.h"

#include <QEvent>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <algorithm>

namespace app {

namespace {

class ColumnFiller : public QObject {
 public:
  ColumnFiller(QTableView& grid, int column)
      : QObject(&grid),
        grid_(grid),
        header_(*grid.horizontalHeader()),
        column_(column),
        least_(grid.columnWidth(column)) {
    header_.setStretchLastSection(false);
    grid.viewport()->installEventFilter(this);
    connect(&header_, &QHeaderView::sectionResized, this, &ColumnFiller::SectionResized);
    connect(&header_, &QHeaderView::sectionCountChanged, this, &ColumnFiller::Fill);
    Fill();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) Fill();
    return false;
  }

 private:
  // A width set from outside to the column is its least; any other column's change moves
  // the room left.
  void SectionResized(int section, int, int width) {
    if (adjusting_) return;
    if (section == column_) least_ = width;
    Fill();
  }

  void Fill() {
    if (column_ >= header_.count()) return;
    int others = 0;
    for (int section = 0; section < header_.count(); ++section) {
      if (section != column_ && !header_.isSectionHidden(section)) others += header_.sectionSize(section);
    }
    const QScopedValueRollback adjusting(adjusting_, true);
    // A column the model brought after takes the header's mode, which may size it otherwise.
    if (header_.sectionResizeMode(column_) != QHeaderView::Interactive) {
      header_.setSectionResizeMode(column_, QHeaderView::Interactive);
    }
    header_.resizeSection(column_, std::max(least_, grid_.viewport()->width() - others));
  }

  QTableView& grid_;
  QHeaderView& header_;
  int column_;
  int least_;
  bool adjusting_ = false;
};

}  // namespace

void FillWithColumn(QTableView& grid, int column) { new ColumnFiller(grid, column); }

}  // namespace app
