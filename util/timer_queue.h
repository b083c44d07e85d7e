#pragma once
// The timers of a timing that has no event loop of its own: kept in a queue by due time and
// fired by whoever waits (Sleep, ProcessEvents) on the waiting thread. The built-in timing and
// the tests' fake timing share it and differ only in their clock and in how they wait.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "util/wait.h"

namespace util::wait {

class TimerQueue : public Timing {
 public:
  TimerQueue();
  std::unique_ptr<TimerBackend> MakeTimer(std::function<void()> callback) override;
  void ProcessEvents() override { FireDue(Now()); }

 protected:
  // Runs, one by one in due order, the callbacks of the timers due at `now`; a callback may
  // start, stop or destroy timers, its own included.
  void FireDue(SteadyTime now);
  // The earliest due time of an active timer.
  std::optional<SteadyTime> NextDue() const;

 private:
  struct Entry {
    std::function<void()> callback;
    std::optional<SteadyTime> due;  // empty while stopped
  };
  struct Shared {
    mutable std::mutex mutex;
    std::map<std::uint64_t, Entry> entries;
    std::uint64_t nextId = 1;
  };
  class QueuedTimer;

  std::shared_ptr<Shared> shared_;
};

}  // namespace util::wait
