/*
 * Resolves a host and tries its addresses in order until one accepts. The attempts share one
 * deadline, which starts after the name lookup, so lookup time is not counted. The caller owns the
 * returned socket, which is still non-blocking.
 */
#include "devices/ports/tcp_connect.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "devices/ports/device_error.h"
#include "util/wait.h"

namespace devices {

namespace {

// Connects one address within the deadline: the socket, or -1 with `error` set.
int TryAddress(const addrinfo& address, const util::wait::Deadline& deadline, int& error) {
  const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return fd;
  error = errno;
  // A non-blocking connect normally answers EINPROGRESS; another code is a final failure for this
  // address.
  if (error == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(deadline.Remaining().count()));
    socklen_t size = sizeof error;
    // The socket turns writable on failure as well as success, so SO_ERROR decides. It also stores
    // the reason, such as ECONNREFUSED, in `error`.
    if (ready > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) return fd;
    if (ready == 0) error = ETIMEDOUT;
  }
  ::close(fd);
  return -1;
}

}  // namespace

int ConnectTcp(const std::string& host, int port, int timeoutMs, const std::string& porta) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int lookup = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (lookup != 0) throw DeviceError("Endereço não encontrado: " + host + " (" + ::gai_strerror(lookup) + ")");
  const std::unique_ptr<addrinfo, void (*)(addrinfo*)> addresses(found, ::freeaddrinfo);
  const util::wait::Deadline deadline{util::wait::Millis(timeoutMs > 0 ? timeoutMs : 0)};
  int error = ETIMEDOUT;
  for (const addrinfo* address = found; address; address = address->ai_next) {
    // Each failed attempt overwrites `error`, so the final message gives the reason of the last
    // address tried.
    const int fd = TryAddress(*address, deadline, error);
    if (fd >= 0) {
      // Small writes go out at once instead of waiting to be merged; a failure here is ignored
      // because the socket still works.
      const int on = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      return fd;
    }
    if (deadline.Expired()) break;
  }
  throw DeviceError("Não foi possível conectar à porta " + porta + ": " + std::strerror(error));
}

}  // namespace devices
