#pragma once
// A list that shows every item whole: never narrower than its widest item with the vertical
// scroll bar beside it, so it never scrolls sideways and no item is cut at its edge. The
// window around it grows with it.
#include <QListView>

namespace app {

// Sets `list`'s least width from the items it holds now: called again when they change.
void WidenToItems(QListView& list);

}  // namespace app
