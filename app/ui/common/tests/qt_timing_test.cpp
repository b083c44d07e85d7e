#include "app/ui/common/qt_timing.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <memory>

namespace {

using util::wait::Millis;

// The checkout's timing: while a call blocks in Sleep, the event loop keeps running, so a
// queued window event and a due timer both run on the interface thread before it returns.
TEST(QtTiming, SleepDeliversTimersAndWindowEvents) {
  const auto previous = util::wait::Install(std::make_shared<app::QtTiming>());
  bool eventRan = false;
  util::wait::SteadyTime firedAt;
  util::wait::Timer timer([&] { firedAt = util::wait::Now(); });
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [&] { eventRan = true; }, Qt::QueuedConnection);
  const auto start = util::wait::Now();
  timer.Start(Millis(10));
  util::wait::Sleep(Millis(40));
  EXPECT_TRUE(eventRan);
  EXPECT_FALSE(timer.Active());
  EXPECT_GE(firedAt - start, Millis(10));
  EXPECT_GE(util::wait::Now() - start, Millis(40));
  util::wait::Install(previous);
}

}  // namespace
