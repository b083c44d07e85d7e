#pragma once
// A timing for tests: its clock moves only when the code under test sleeps or the test calls
// Advance, and the timers that fall due on the way fire in order. Installed for the life of
// the object, so a test waits for nothing real.
#include <memory>

#include "util/timer_queue.h"

namespace testsupport {

class FakeTiming : public util::wait::TimerQueue {
 public:
  util::wait::SteadyTime Now() override { return now_; }
  void Sleep(util::wait::Millis duration) override;
  void Advance(util::wait::Millis duration) { Sleep(duration); }
  // The total the fake clock has moved since it was made.
  util::wait::Millis Elapsed() const;

 private:
  util::wait::SteadyTime start_{};
  util::wait::SteadyTime now_{};
};

// Installs a fresh FakeTiming and restores the previous timing on destruction.
class ScopedFakeTiming {
 public:
  ScopedFakeTiming();
  ~ScopedFakeTiming();
  ScopedFakeTiming(const ScopedFakeTiming&) = delete;
  ScopedFakeTiming& operator=(const ScopedFakeTiming&) = delete;
  FakeTiming& operator*() { return *fake_; }
  FakeTiming* operator->() { return fake_.get(); }

 private:
  std::shared_ptr<FakeTiming> fake_;
  std::shared_ptr<util::wait::Timing> previous_;
};

}  // namespace testsupport
