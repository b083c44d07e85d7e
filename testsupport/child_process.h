#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// A program started for a test (a stand-in server); killed and reaped when the object goes.
class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& argv);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Next line of the child's standard output (without the line break); throws after
  // `timeoutMs` without one or when the child closed its output. The default leaves room
  // for a sanitized child starting on a loaded two-core machine.
  std::string ReadLine(int timeoutMs = 30000);

  // Whether the child still runs; one that ended is reaped.
  bool Running();
  // Its process id while it runs.
  pid_t Pid() const { return pid_; }

  // Sends `signal` and waits up to `timeoutMs` for the child to end: its exit status, or
  // -1 when a signal ended it or it did not end in time (it is then killed).
  int Stop(int signal, int timeoutMs = 5000);

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
};

}  // namespace testsupport
