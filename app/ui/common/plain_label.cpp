/*
 * Builds plain labels and, as a separate step, reduces text to one line.
 */
#include "app/ui/common/plain_label.h"

#include <string>

#include "util/plain_text.h"

namespace app {

QLabel* PlainLabel(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  // Qt's default, AutoText, would render text that looks like markup.
  label->setTextFormat(Qt::PlainText);
  return label;
}

QString OneLineText(std::string_view text) { return QString::fromStdString(util::OneLine(text)); }

}  // namespace app
