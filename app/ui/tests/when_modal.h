#pragma once
// Answers a modal dialog from the event loops that run while a form's command waits for it:
// polled until the active modal window is a T, made the active window and handed to
// `answer` once; given up after a few seconds.
#include <QApplication>
#include <QTimer>
#include <functional>

namespace guitest {

template <typename T>
void WhenModal(std::function<void(T*)> answer, int attemptsLeft = 300) {
  QTimer::singleShot(10, [answer = std::move(answer), attemptsLeft]() mutable {
    auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
    if (!dialog) {
      if (attemptsLeft > 0) WhenModal<T>(std::move(answer), attemptsLeft - 1);
      return;
    }
    QApplication::setActiveWindow(dialog);
    answer(dialog);
  });
}

// The same, `answered` set once the dialog showed.
template <typename T>
void WhenModal(std::function<void(T*)> answer, bool& answered) {
  WhenModal<T>([answer = std::move(answer), &answered](T* dialog) {
    answered = true;
    answer(dialog);
  });
}

}  // namespace guitest
