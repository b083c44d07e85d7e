#pragma once
// A grid whose description column takes the room its other columns leave, so a wide screen
// shows the whole description instead of an empty band after the last column. The column is
// never narrower than the width set to it (a design or configured width, or the operator's
// drag): where the others leave less, it keeps that width and the grid scrolls sideways.
#include <QTableView>

namespace app {

// `grid`'s model is set before; `column` is sized by the grid from then on, also once a new
// list brings it.
void FillWithColumn(QTableView& grid, int column);

}  // namespace app
