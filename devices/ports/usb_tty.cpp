/*
 * Moves bytes over a serial line opened non-blocking, so that poll does the waiting and the
 * deadline bounds it. Opening sets raw mode and hands the descriptor to the connection, which owns
 * it until Close or destruction. Write and Read each make one deadline and pass it to the shared
 * Wait, so a retry uses up the remaining time instead of starting again.
 */
#include "devices/ports/usb_tty.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "util/wait.h"

namespace devices {

namespace {

using util::wait::Millis;

class TtyConnection : public UsbConnection {
 public:
  explicit TtyConnection(int fd) : fd_(fd) {}
  ~TtyConnection() override {
    if (fd_ >= 0) ::close(fd_);
  }

  std::size_t Write(std::string_view data, int timeoutMs) override {
    const util::wait::Deadline deadline{Millis(timeoutMs)};
    std::size_t written = 0;
    // The line may take part of the data: if 60 of 100 bytes go out, the next pass offers the
    // other 40. A time-out raises even after a partial write.
    while (written < data.size()) {
      if (!Wait(POLLOUT, deadline)) throw UsbIoError(std::string(kUsbTimeOut));
      const ssize_t n = ::write(fd_, data.data() + written, data.size() - written);
      if (n < 0 && errno != EAGAIN && errno != EINTR) throw UsbIoError(std::strerror(errno));
      if (n > 0) written += static_cast<std::size_t>(n);
    }
    return written;
  }

  std::string Read(std::size_t maxBytes, int timeoutMs) override {
    const util::wait::Deadline deadline{Millis(timeoutMs)};
    while (Wait(POLLIN, deadline)) {
      std::string bytes(maxBytes, '\0');
      const ssize_t n = ::read(fd_, bytes.data(), bytes.size());
      // The first bytes to arrive are returned at once, without waiting to fill maxBytes.
      if (n > 0) {
        bytes.resize(static_cast<std::size_t>(n));
        return bytes;
      }
      if (n == 0) throw UsbIoError("dispositivo desconectado");
      if (errno != EAGAIN && errno != EINTR) throw UsbIoError(std::strerror(errno));
    }
    return {};
  }

  void Purge() override { ::tcflush(fd_, TCIOFLUSH); }

  void Close() override {
    // The member is cleared before closing, so a failed close is not repeated by the destructor
    // and a second Close does nothing.
    const int fd = std::exchange(fd_, -1);
    if (fd >= 0 && ::close(fd) != 0) throw UsbIoError(std::strerror(errno));
  }

 private:
  // Whether the line is ready for `events` before the deadline.
  bool Wait(short events, const util::wait::Deadline& deadline) const {
    while (true) {
      pollfd entry{fd_, events, 0};
      const int ready = ::poll(&entry, 1, static_cast<int>(deadline.Remaining().count()));
      // An error or hang-up also counts as ready; the read or write that follows then reports it.
      if (ready > 0) return true;
      if (ready == 0 || errno != EINTR) return false;
    }
  }

  int fd_;
};

}  // namespace

std::unique_ptr<UsbConnection> OpenUsbSerialPort(const std::string& path) {
  // O_NOCTTY keeps the line from becoming the process's controlling terminal, and O_NONBLOCK also
  // keeps open from waiting for a carrier.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw UsbIoError(std::strerror(errno));
  termios settings{};
  // A path without terminal settings is used as it is.
  if (::tcgetattr(fd, &settings) == 0) {
    const speed_t in = cfgetispeed(&settings);
    const speed_t out = cfgetospeed(&settings);
    cfmakeraw(&settings);
    cfsetispeed(&settings, in);
    cfsetospeed(&settings, out);
    ::tcsetattr(fd, TCSANOW, &settings);
  }
  return std::make_unique<TtyConnection>(fd);
}

}  // namespace devices
