#pragma once
// Labels that show data from the shop's database or from outside (a server, the TEF, a
// device): plain text, never markup, so a "<b>" or a "<font>" in a description is shown as
// written; and one line, with no control or direction character (util::OneLine), whatever the
// bytes the data holds.
#include <QLabel>
#include <QString>
#include <string_view>

namespace app {

// A label that shows its text as plain text.
QLabel* PlainLabel(QWidget* parent, const QString& text = {});

// `text` as one line of a label.
QString OneLineText(std::string_view text);

}  // namespace app
