/*
 * Recognises a press of Return or keypad Enter, checking the event's type before casting.
 */
#include "app/ui/common/enter_key.h"

#include <QKeyEvent>

bool IsEnterKey(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}
