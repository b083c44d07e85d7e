/*
 * Runs a program with its standard output on a pipe, hands that output out line by line and ends
 * the program by signal. The process id doubles as the state: once the child is reaped it becomes
 * -1, so later calls neither signal nor wait for an id the system may have reused.
 */
#include "testsupport/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
  // The argument list is made before the fork: in a test with threads, the child may only
  // call what is safe after a fork, and allocating memory is not.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int pipeFds[2];
  // O_CLOEXEC closes both pipe ends at the exec; the copy dup2 makes on standard output lacks the
  // flag and survives.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  out_ = pipeFds[0];
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) ::close(out_);
}

bool ChildProcess::Running() {
  if (pid_ <= 0) return false;
  if (::waitpid(pid_, nullptr, WNOHANG) == 0) return true;
  pid_ = -1;
  return false;
}

int ChildProcess::Stop(int signal, int timeoutMs) {
  if (pid_ <= 0) return -1;
  ::kill(pid_, signal);
  int status = 0;
  pid_t ended = 0;
  // With timeoutMs 25 it checks at about 0, 10, 20 and 30 ms, then gives up.
  for (int waited = 0; (ended = ::waitpid(pid_, &status, WNOHANG)) == 0 && waited < timeoutMs; waited += 10)
    ::usleep(10 * 1000);
  const bool exited = ended == pid_ && WIFEXITED(status);
  if (ended != pid_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
  return exited ? WEXITSTATUS(status) : -1;
}

std::string ChildProcess::ReadLine(int timeoutMs) {
  while (pending_.find('\n') == std::string::npos) {
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) throw std::runtime_error("child wrote no line in time");
    char buffer[512];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n <= 0) throw std::runtime_error("child closed its output");
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
  const auto end = pending_.find('\n');
  std::string line = pending_.substr(0, end);
  // What follows the line break stays for the next call: "a\nb" returns "a" and keeps "b".
  pending_.erase(0, end + 1);
  return line;
}

}  // namespace testsupport
