/*
 * Checks timers, sleeps and deadlines, first on a fake clock that moves only when told to and then
 * once on the real one. Each fake test builds its ScopedFakeTiming before its timers, because a
 * Timer takes the timing in force when it is constructed and keeps it. Callbacks run inside Sleep,
 * Advance or ProcessEvents, so what they recorded can be checked as soon as the call returns.
 */
#include "util/wait.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "testsupport/fake_timing.h"

namespace {

using util::wait::Millis;

// The later timer is created and started first, so the order of firing can come only from the due
// times. The recorded 100 and 300 show that the clock stands at the due time while a callback
// runs, and that a timer due exactly at the end of a sleep still fires.
TEST(FakeTiming, TimersFireInDueOrderWhileTheCallerSleeps) {
  testsupport::ScopedFakeTiming fake;
  std::string fired;
  util::wait::Timer late([&] { fired += "late@" + std::to_string(fake->Elapsed().count()) + " "; });
  util::wait::Timer early([&] { fired += "early@" + std::to_string(fake->Elapsed().count()) + " "; });
  late.Start(Millis(300));
  early.Start(Millis(100));
  util::wait::Sleep(Millis(250));
  EXPECT_EQ(fired, "early@100 ");
  EXPECT_FALSE(early.Active());
  EXPECT_TRUE(late.Active());
  util::wait::Sleep(Millis(50));
  EXPECT_EQ(fired, "early@100 late@300 ");
  EXPECT_EQ(fake->Elapsed(), Millis(300));
}

TEST(FakeTiming, StopRestartAndATimerStartedByACallback) {
  testsupport::ScopedFakeTiming fake;
  int stopped = 0, restarted = 0, chained = 0;
  util::wait::Timer stop([&] { ++stopped; });
  util::wait::Timer restart([&] { ++restarted; });
  util::wait::Timer second([&] { ++chained; });
  util::wait::Timer first([&] { second.Start(Millis(10)); });
  stop.Start(Millis(50));
  stop.Stop();
  restart.Start(Millis(50));
  fake->Advance(Millis(40));
  restart.Start(Millis(50));  // restarts the interval from now
  // Started at 40 ms, it fires at 60 and starts the second timer, due at 70; both fall inside the
  // advance to 80.
  first.Start(Millis(20));
  fake->Advance(Millis(40));
  EXPECT_EQ(stopped, 0);
  EXPECT_EQ(restarted, 0) << "the restart moved the due time to 90 ms";
  EXPECT_EQ(chained, 1) << "a timer started inside a callback fires within the same sleep";
  fake->Advance(Millis(10));
  EXPECT_EQ(restarted, 1);
}

TEST(FakeTiming, ACallbackMayDestroyItsOwnTimer) {
  testsupport::ScopedFakeTiming fake;
  int calls = 0;
  std::unique_ptr<util::wait::Timer> timer;
  // The lambda captures the pointer that owns its timer, so the reset destroys the timer while its
  // callback is still running.
  timer = std::make_unique<util::wait::Timer>([&] {
    ++calls;
    timer.reset();
  });
  timer->Start(Millis(5));
  util::wait::ProcessEvents();
  EXPECT_EQ(calls, 0) << "not due yet";
  fake->Advance(Millis(5));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(timer, nullptr);
}

TEST(FakeTiming, DeadlineCountsEverySleep) {
  testsupport::ScopedFakeTiming fake;
  util::wait::Deadline deadline(Millis(100));
  util::wait::Sleep(Millis(60));
  EXPECT_FALSE(deadline.Expired());
  EXPECT_EQ(deadline.Remaining(), Millis(40));
  // This takes the total to 120 ms against a budget of 100; what is left is reported as 0 and not
  // as -20.
  util::wait::Sleep(Millis(60));
  EXPECT_TRUE(deadline.Expired());
  EXPECT_EQ(deadline.Remaining(), Millis(0));
}

TEST(BuiltInTiming, ATimerFiresOnTheSleepingThreadWithinTheSleep) {
  const auto caller = std::this_thread::get_id();
  std::thread::id firedOn;
  util::wait::SteadyTime firedAt;
  util::wait::Timer timer([&] {
    firedOn = std::this_thread::get_id();
    firedAt = util::wait::Now();
  });
  // Read before Start, so at least 20 ms must lie between it and the callback. Real sleeps may
  // overrun, so the checks use lower bounds and order, not exact times.
  const auto start = util::wait::Now();
  timer.Start(Millis(20));
  util::wait::Sleep(Millis(60));
  const auto end = util::wait::Now();
  EXPECT_EQ(firedOn, caller);
  EXPECT_GE(firedAt - start, Millis(20));
  EXPECT_LT(firedAt, end);
  EXPECT_GE(end - start, Millis(60));
}

}  // namespace
