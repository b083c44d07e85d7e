/*
 * Decodes the moment the library names and keeps one timer set for it. Re-arming with a valid text
 * stores the deadline, then runs the handler at once if the moment has passed, or starts the timer
 * if the deadline is new; both ways end in the same handler.
 */
#include "tef/pgweb_idle_timer.h"

#include <cmath>
#include <utility>

namespace tef {

namespace {

constexpr std::size_t kIdleTimeLength = 12;
constexpr double kMillisPerDay = 86400000.0;

}  // namespace

util::DateTime DecodeIdleTime(std::string_view text) {
  if (text.size() != kIdleTimeLength || text.find_first_not_of("0123456789") != std::string_view::npos) return {};
  int parts[6] = {};
  for (std::size_t i = 0; i < 6; ++i) parts[i] = (text[i * 2] - '0') * 10 + (text[i * 2 + 1] - '0');
  const int century = util::Now().Decode().year / 100 * 100;
  util::DateTime deadline;
  if (!util::DateTime::TryEncode(
          util::DateParts{century + parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], 0}, deadline))
    return {};
  return deadline;
}

PGWebIdleTimer::PGWebIdleTimer(std::function<void()> handler)
    : handler_(std::move(handler)), timer_([this] { handler_(); }) {}

void PGWebIdleTimer::Rearm(std::string_view idleTime) {
  const util::DateTime deadline = DecodeIdleTime(idleTime);
  if (deadline.IsEmpty()) return;
  const util::DateTime now = util::Now();
  const bool changed = deadline != deadline_;
  // Stored before the handler runs, so a handler that calls back here or asks Due sees the new
  // deadline.
  deadline_ = deadline;
  if (deadline <= now) {
    timer_.Stop();
    handler_();
  } else if (changed) {
    timer_.Stop();
    // The difference is in days: 0.5 becomes 43200000 milliseconds.
    timer_.Start(util::wait::Millis(std::llround((deadline.Value() - now.Value()) * kMillisPerDay)));
  }
}

bool PGWebIdleTimer::Due() const { return !deadline_.IsEmpty() && util::Now() >= deadline_; }

}  // namespace tef
