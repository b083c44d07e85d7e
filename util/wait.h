#pragma once
// Waiting without owning a thread: a steady clock, sleeps, one-shot timers and the hook that
// keeps a window alive while the caller blocks. Everything here runs on the caller's thread.
//
// The timing in force decides what "now", "sleep" and "timer" mean:
// - the built-in timing reads std::chrono::steady_clock, really sleeps, and runs a due timer's
//   callback inside Sleep() or ProcessEvents() on the thread that calls them;
// - the checkout installs one backed by its event loop (QTimer, processEvents);
// - tests install a FakeTiming (testsupport/fake_timing.h), whose Sleep() advances a fake
//   clock and fires the timers that fall due, so no test waits for real.
// Wall-clock time (stamps, business days) is util::Now() of datetime.h, not this clock.
#include <chrono>
#include <functional>
#include <memory>

namespace util::wait {

using Millis = std::chrono::milliseconds;
using SteadyTime = std::chrono::steady_clock::time_point;

// What a timing gives a Timer: arm, disarm, ask. The callback was handed over at creation.
class TimerBackend {
 public:
  virtual ~TimerBackend() = default;
  virtual void Start(Millis interval) = 0;
  virtual void Stop() = 0;
  virtual bool Active() const = 0;
};

class Timing {
 public:
  virtual ~Timing() = default;
  virtual SteadyTime Now() = 0;
  virtual void Sleep(Millis duration) = 0;
  // Lets pending work of the caller's thread run: due timers, and window events where an
  // event loop is installed.
  virtual void ProcessEvents() = 0;
  virtual std::unique_ptr<TimerBackend> MakeTimer(std::function<void()> callback) = 0;
};

// Installs `timing` and returns the one it replaces; nullptr restores the built-in timing.
// Timers keep the timing they were made with.
std::shared_ptr<Timing> Install(std::shared_ptr<Timing> timing);

SteadyTime Now();
void Sleep(Millis duration);
void ProcessEvents();

// One-shot: after Start(interval) the callback runs once, on the caller's thread, unless
// Stop() comes first. Start() on an active timer restarts its interval.
class Timer {
 public:
  explicit Timer(std::function<void()> callback);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void Start(Millis interval);
  void Stop();
  bool Active() const;

 private:
  std::shared_ptr<Timing> timing_;  // kept alive while its timer exists
  std::unique_ptr<TimerBackend> backend_;
};

// An overall bound on an operation made of several waits: every read of a network answer
// checks it between its partial reads, so a peer that trickles bytes cannot hold the caller
// longer than the bound.
class Deadline {
 public:
  explicit Deadline(Millis budget) : end_(Now() + budget) {}
  bool Expired() const { return Now() >= end_; }
  // What is left, never negative.
  Millis Remaining() const;

 private:
  SteadyTime end_;
};

}  // namespace util::wait
