#include "util/stop_signals.h"

#include <pthread.h>
#include <signal.h>

#include <mutex>
#include <thread>
#include <utility>

namespace util {

namespace {

// The handler runs with the mutex held, so no deferral begins while it runs: a handler that
// ends the program does so before a commit starts, or after it ended.
struct StopSignalState {
  std::mutex mutex;
  std::function<void(int)> onSignal;
  sigset_t ignored;  // those the program was started ignoring (nohup's SIGHUP, say), which stay ignored
  int deferrals = 0;
  int pending = 0;  // a signal taken while deferred; 0 for none
};

StopSignalState& State() {
  static StopSignalState* state = new StopSignalState;  // never destroyed: the waiting thread outlives main
  return *state;
}

sigset_t StopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

void TakeSignals(sigset_t set) {
  for (;;) {
    int signal = 0;
    if (sigwait(&set, &signal) != 0) continue;
    StopSignalState& state = State();
    const std::lock_guard lock(state.mutex);
    if (sigismember(&state.ignored, signal) == 1) continue;
    if (state.deferrals > 0) {
      if (state.pending == 0) state.pending = signal;
    } else if (state.onSignal) {
      state.onSignal(signal);
    }
  }
}

}  // namespace

void HandleStopSignals(std::function<void(int signal)> onSignal) {
  const sigset_t set = StopSignalSet();
  {
    const std::lock_guard lock(State().mutex);
    State().onSignal = std::move(onSignal);
    sigemptyset(&State().ignored);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      struct sigaction action {};
      if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) sigaddset(&State().ignored, signal);
    }
  }
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread(TakeSignals, set).detach();
}

StopSignalsDeferred::StopSignalsDeferred() {
  const std::lock_guard lock(State().mutex);
  ++State().deferrals;
}

StopSignalsDeferred::~StopSignalsDeferred() {
  StopSignalState& state = State();
  const std::lock_guard lock(state.mutex);
  if (--state.deferrals > 0 || state.pending == 0) return;
  const int signal = std::exchange(state.pending, 0);
  if (state.onSignal) state.onSignal(signal);
}

const char* StopSignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "sinal";
  }
}

}  // namespace util
