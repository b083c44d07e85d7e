#pragma once
// Text printed whole on a receipt: the lines it takes across a given width.
#include <QFont>
#include <QString>
#include <QStringList>

namespace app {

// The lines `text` prints in across `width` units of `font`: it breaks at its line breaks,
// then at blanks, and a word wider than the line between its characters. None for an empty
// text.
QStringList WrappedLines(const QString& text, const QFont& font, double width);

}  // namespace app
