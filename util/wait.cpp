/*
 * Holds the timing in force and passes the free functions on to it, with a timing on the steady
 * clock as the default. A Timer asks for the current timing once, at construction, whereas Now,
 * Sleep and ProcessEvents ask at each call.
 */
#include "util/wait.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>

#include "util/timer_queue.h"

namespace util::wait {
namespace {

// Real time: sleeps in steps that end at the next due timer, so timers fire on time while
// the caller sleeps.
class BuiltInTiming : public TimerQueue {
 public:
  SteadyTime Now() override { return std::chrono::steady_clock::now(); }
  void Sleep(Millis duration) override {
    const SteadyTime end = Now() + duration;
    for (;;) {
      // Due timers run before the end is tested, so even a sleep of zero fires them.
      FireDue(Now());
      // Read again, since the callbacks may have taken time.
      const SteadyTime now = Now();
      if (now >= end) return;
      const std::optional<SteadyTime> next = NextDue();
      // With a timer due at 20 ms in a sleep of 60, the thread wakes at 20, fires it and then
      // sleeps on to 60.
      std::this_thread::sleep_until(next ? std::min(*next, end) : end);
    }
  }
};

std::mutex& InstalledMutex() {
  static std::mutex mutex;
  return mutex;
}

// Hands out a reference, so callers must hold InstalledMutex while they use it.
std::shared_ptr<Timing>& Installed() {
  static std::shared_ptr<Timing> timing = std::make_shared<BuiltInTiming>();
  return timing;
}

// Returns a copy of the pointer: the timing stays alive through a long Sleep even if Install
// replaces it meanwhile, and the mutex is not held during the call.
std::shared_ptr<Timing> Current() {
  std::lock_guard lock(InstalledMutex());
  return Installed();
}

}  // namespace

std::shared_ptr<Timing> Install(std::shared_ptr<Timing> timing) {
  if (!timing) timing = std::make_shared<BuiltInTiming>();
  std::lock_guard lock(InstalledMutex());
  return std::exchange(Installed(), std::move(timing));
}

SteadyTime Now() { return Current()->Now(); }
void Sleep(Millis duration) { Current()->Sleep(duration); }
void ProcessEvents() { Current()->ProcessEvents(); }

// The initialisers rely on timing_ being declared before backend_: it is set first and destroyed
// last, after the backend that refers to it.
Timer::Timer(std::function<void()> callback) : timing_(Current()), backend_(timing_->MakeTimer(std::move(callback))) {}
Timer::~Timer() = default;
void Timer::Start(Millis interval) { backend_->Start(interval); }
void Timer::Stop() { backend_->Stop(); }
bool Timer::Active() const { return backend_->Active(); }

Millis Deadline::Remaining() const {
  // The cast drops fractions of a millisecond, so less than 1 ms left reads as 0.
  const auto left = std::chrono::duration_cast<Millis>(end_ - Now());
  return std::max(left, Millis(0));
}

}  // namespace util::wait
