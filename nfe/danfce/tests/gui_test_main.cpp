// Entry of the receipt tests: fonts need a running QGuiApplication (CTest selects the
// offscreen platform), destroyed before the program's static objects.
#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
