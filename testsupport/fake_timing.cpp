#include "testsupport/fake_timing.h"

#include <algorithm>

namespace testsupport {

void FakeTiming::Sleep(util::wait::Millis duration) {
  const util::wait::SteadyTime target = now_ + duration;
  for (;;) {
    const auto next = NextDue();
    if (!next || *next > target) break;
    now_ = std::max(now_, *next);
    FireDue(now_);
  }
  // A timer's callback may itself have slept past the target: the clock never goes back.
  now_ = std::max(now_, target);
  FireDue(now_);
}

util::wait::Millis FakeTiming::Elapsed() const { return std::chrono::duration_cast<util::wait::Millis>(now_ - start_); }

ScopedFakeTiming::ScopedFakeTiming() : fake_(std::make_shared<FakeTiming>()), previous_(util::wait::Install(fake_)) {}

ScopedFakeTiming::~ScopedFakeTiming() { util::wait::Install(previous_); }

}  // namespace testsupport
