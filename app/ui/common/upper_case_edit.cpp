/*
 * Rewrites a field in upper case after each user edit; setText emits no textEdited, so the handler
 * does not call itself again.
 */
#include "app/ui/common/upper_case_edit.h"

void ForcarMaiusculas(QLineEdit* edit) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    const int position = edit->cursorPosition();
    edit->setText(text.toUpper());
    // setText leaves the cursor at the end, which would disturb typing in the middle of the text.
    edit->setCursorPosition(position);
  });
}
