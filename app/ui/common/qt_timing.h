#pragma once
// The checkout's timing: timers are QTimers on the event loop, and a wait keeps processing
// window events, so a blocking call (SEFAZ, TEF, a device) leaves the window painted and
// its callbacks delivered on the interface thread.
#include "util/wait.h"

namespace app {

class QtTiming : public util::wait::Timing {
 public:
  util::wait::SteadyTime Now() override;
  void Sleep(util::wait::Millis duration) override;
  void ProcessEvents() override;
  std::unique_ptr<util::wait::TimerBackend> MakeTimer(std::function<void()> callback) override;
};

}  // namespace app
