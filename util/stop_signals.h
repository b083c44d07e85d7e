#pragma once
// The signals that ask a program to end (SIGINT, SIGTERM and SIGHUP), handled in one place.
//
// Without this, a library may catch them itself: the Firebird client library shuts its engine
// down on SIGINT and SIGTERM, cutting a commit short in the middle of its work, which leaves
// the engine's own tables with pages and formats of a table that was never made. Here the
// signals are blocked in every thread of the program and taken by a thread of their own, which
// hands each to the program's handler; while a StopSignalsDeferred lives (a commit that must
// not be cut short), the handler waits for it to end.
#include <functional>

namespace util {

// Blocks SIGINT, SIGTERM and SIGHUP in the calling thread, which every thread it starts from
// then on inherits, and starts the thread that takes them: `onSignal` runs there with the
// signal's number, or, when one arrives while a StopSignalsDeferred lives, on the thread that
// ends the last of them, at that moment. A signal the program was started ignoring (SIGHUP under
// nohup, SIGINT in a script's background) stays ignored. Called once, first thing in main, before any thread
// starts; the handler stays until the program ends.
void HandleStopSignals(std::function<void(int signal)> onSignal);

// While an object of this class lives, a stop signal's handler waits. Objects may nest and
// live on several threads at once.
class StopSignalsDeferred {
 public:
  StopSignalsDeferred();
  ~StopSignalsDeferred();
  StopSignalsDeferred(const StopSignalsDeferred&) = delete;
  StopSignalsDeferred& operator=(const StopSignalsDeferred&) = delete;
};

// The signal's name as a program's message gives it: "SIGTERM".
const char* StopSignalName(int signal);

}  // namespace util
