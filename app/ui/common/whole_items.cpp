#include "app/ui/common/whole_items.h"

#include <QScrollBar>
#include <algorithm>

namespace app {

void WidenToItems(QListView& list) {
  // The widest item as drawn in the list's own style and font (its style sheet applied).
  const int widest = std::max(list.sizeHintForColumn(0), 0) + 2 * list.spacing();
  list.setMinimumWidth(widest + 2 * list.frameWidth() + list.verticalScrollBar()->sizeHint().width());
}

}  // namespace app
