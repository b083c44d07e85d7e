/*
 * Keeps timers as entries in a map by id, guarded by one mutex, and runs the due ones on the
 * thread that calls FireDue. A QueuedTimer is only a handle: it sets or clears the due time of its
 * entry and removes the entry when destroyed. The map is held through a shared pointer by the
 * queue and by each handle.
 */
#include "util/timer_queue.h"

#include <utility>

namespace util::wait {

class TimerQueue::QueuedTimer : public TimerBackend {
 public:
  QueuedTimer(TimerQueue& owner, std::shared_ptr<Shared> shared, std::uint64_t id)
      : owner_(owner), shared_(std::move(shared)), id_(id) {}
  ~QueuedTimer() override {
    std::lock_guard lock(shared_->mutex);
    shared_->entries.erase(id_);
  }
  void Start(Millis interval) override {
    // The clock is read before the mutex is taken, so the virtual Now() does not run under the
    // lock.
    const SteadyTime due = owner_.Now() + interval;
    std::lock_guard lock(shared_->mutex);
    // Overwrites an earlier due time, which is how starting an active timer restarts its interval.
    shared_->entries[id_].due = due;
  }
  void Stop() override {
    std::lock_guard lock(shared_->mutex);
    shared_->entries[id_].due.reset();
  }
  bool Active() const override {
    std::lock_guard lock(shared_->mutex);
    const auto entry = shared_->entries.find(id_);
    return entry != shared_->entries.end() && entry->second.due.has_value();
  }

 private:
  TimerQueue& owner_;
  std::shared_ptr<Shared> shared_;
  std::uint64_t id_;
};

TimerQueue::TimerQueue() : shared_(std::make_shared<Shared>()) {}

std::unique_ptr<TimerBackend> TimerQueue::MakeTimer(std::function<void()> callback) {
  std::lock_guard lock(shared_->mutex);
  const std::uint64_t id = shared_->nextId++;
  // The entry starts without a due time, so the callback cannot run before Start.
  shared_->entries.emplace(id, Entry{std::move(callback), std::nullopt});
  return std::make_unique<QueuedTimer>(*this, shared_, id);
}

// Searches the whole map again after each callback, because a callback may have added, moved or
// removed entries. On equal due times the lower id, the timer made first, goes first.
void TimerQueue::FireDue(SteadyTime now) {
  for (;;) {
    std::function<void()> callback;
    {
      std::lock_guard lock(shared_->mutex);
      auto earliest = shared_->entries.end();
      for (auto it = shared_->entries.begin(); it != shared_->entries.end(); ++it) {
        if (it->second.due && *it->second.due <= now &&
            (earliest == shared_->entries.end() || *it->second.due < *earliest->second.due))
          earliest = it;
      }
      if (earliest == shared_->entries.end()) return;
      // Disarmed before the call, so the timer fires once and a Start inside its own callback is
      // not undone afterwards.
      earliest->second.due.reset();
      // A copy: the callback may destroy its own timer, and with it the entry.
      callback = earliest->second.callback;
    }
    // Runs with the mutex released: it is not recursive, and a callback that starts or stops a
    // timer locks it again.
    callback();
  }
}

std::optional<SteadyTime> TimerQueue::NextDue() const {
  std::lock_guard lock(shared_->mutex);
  std::optional<SteadyTime> next;
  for (const auto& [id, entry] : shared_->entries)
    if (entry.due && (!next || *entry.due < *next)) next = entry.due;
  return next;
}

}  // namespace util::wait
