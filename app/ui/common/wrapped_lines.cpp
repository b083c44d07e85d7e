/*
 * Lets QTextLayout break each paragraph in turn and copies the stretch of text each laid-out line
 * covers, so the result matches the font's real widths.
 */
#include "app/ui/common/wrapped_lines.h"

#include <QTextLayout>
#include <QTextOption>

namespace app {

QStringList WrappedLines(const QString& text, const QFont& font, double width) {
  QStringList lines;
  if (text.isEmpty()) return lines;
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  for (const QString& paragraph : text.split('\n')) {
    QTextLayout layout(paragraph, font);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // The width must be set before the line's length is read, because it decides where the line
      // ends.
      line.setLineWidth(width);
      lines.push_back(paragraph.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
  }
  return lines;
}

}  // namespace app
