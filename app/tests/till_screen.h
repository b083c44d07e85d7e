#pragma once
// The main window as the program shows it on a till's screen: the tests' offscreen screen is
// 1366 x 768, the window takes all of it, maximised, and is the active one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace guitest {

inline void ShowMaximisedOnTheTillsScreen(QWidget& window) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(screen.size(), QSize(1366, 768));
  window.setGeometry(screen);
  window.showMaximized();
  QApplication::setActiveWindow(&window);
}

}  // namespace guitest
