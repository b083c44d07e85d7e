#pragma once
// The moments the PayGo Web library asks for its idle processing: it names the next one as
// "YYMMDDhhmmss" (item PWINFO_IDLEPROCTIME), and a one-shot timer of the wait layer runs the
// handler then, on the caller's thread.
#include <functional>
#include <string_view>

#include "util/datetime.h"
#include "util/wait.h"

namespace tef {

// The deadline "YYMMDDhhmmss", the century taken from the current year; empty when the text
// is not twelve digits of a valid date and time.
util::DateTime DecodeIdleTime(std::string_view text);

class PGWebIdleTimer {
 public:
  explicit PGWebIdleTimer(std::function<void()> handler);

  // Re-arms from the library's text. A text that does not decode does nothing; a deadline
  // already past runs the handler at once; a new deadline arms the timer for the time left.
  // The deadline is kept.
  void Rearm(std::string_view idleTime);
  // A deadline is kept and the wall clock has reached it.
  bool Due() const;
  void Stop() { timer_.Stop(); }

 private:
  std::function<void()> handler_;
  util::wait::Timer timer_;
  util::DateTime deadline_;
};

}  // namespace tef
