#pragma once
// The checkout's forms see keys before their controls: Enter is swallowed and moves the
// focus to the next control in tab order. This tells the form binding which events are
// that Enter.
#include <QEvent>

bool IsEnterKey(const QEvent* event);
