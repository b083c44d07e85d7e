// The stop signals taken by the program's handler: on a thread of its own, never inside a
// deferred section (a commit), and never one the program was started ignoring. Each case runs
// in a child process of its own, as the handler ends the program.
#include "util/stop_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// Ends the child with the number of the signal handled.
void EndWithTheSignal(int signal) { _exit(signal); }

void Send(int signal) {
  kill(getpid(), signal);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

TEST(StopSignals, EachEndsTheProgramThroughItsHandler) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(util::StopSignalName(signal));
    EXPECT_EXIT(
        {
          util::HandleStopSignals(EndWithTheSignal);
          Send(signal);
          _exit(0);
        },
        ::testing::ExitedWithCode(signal), "");
  }
}

TEST(StopSignals, ASignalDuringADeferredSectionIsHandledWhenTheLastEnds) {
  EXPECT_EXIT(
      {
        util::HandleStopSignals(EndWithTheSignal);
        {
          const util::StopSignalsDeferred outer;
          {
            const util::StopSignalsDeferred inner;
            Send(SIGTERM);
            Send(SIGINT);
          }
          Send(SIGHUP);
          write(STDERR_FILENO, "ended whole", 11);
        }
        _exit(0);
      },
      ::testing::ExitedWithCode(SIGTERM), "ended whole");
}

TEST(StopSignals, OneTheProgramWasStartedIgnoringStaysIgnored) {
  EXPECT_EXIT(
      {
        signal(SIGHUP, SIG_IGN);
        util::HandleStopSignals(EndWithTheSignal);
        Send(SIGHUP);
        Send(SIGTERM);
        _exit(0);
      },
      ::testing::ExitedWithCode(SIGTERM), "");
}

}  // namespace
