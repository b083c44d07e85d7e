/*
 * Opens a pseudo-terminal in raw mode and carries bytes over its master side, one write or one
 * read of at most 4096 bytes per call.
 */
#include "testsupport/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

PtyPair::PtyPair() {
  char name[128];
  if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
  // Raw mode stops the terminal layer from echoing, translating line ends or holding bytes back
  // until a newline, so binary protocols pass unchanged.
  termios raw{};
  ::tcgetattr(master_, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(master_, TCSANOW, &raw);
  slavePath_ = name;
}

PtyPair::~PtyPair() {
  // Serve hands master_ to the base class, so serving ends before the descriptor is closed.
  Stop();
  ::close(slave_);
  ::close(master_);
}

void PtyPair::Write(std::string_view bytes) const {
  // A short write counts as a failure too; the rest is not retried.
  if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("pty master write failed");
}

std::string PtyPair::ReadAvailable(int timeoutMs) const {
  pollfd p{master_, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return {};
  char buffer[4096];
  const ssize_t n = ::read(master_, buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace testsupport
