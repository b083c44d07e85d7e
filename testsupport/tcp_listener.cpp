/*
 * Binds a loopback socket to a port the kernel picks and hands it to the ScriptedPeer thread,
 * which accepts connections on it.
 */
#include "testsupport/tcp_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

TcpListener::TcpListener() {
  listening_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (listening_ < 0 || ::bind(listening_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::listen(listening_, 8) != 0 || ::getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    throw std::runtime_error("loopback listener failed");
  port_ = ntohs(address.sin_port);
  Serve(listening_, true);
}

// The thread still polls the listening socket, so it must end before the close; the base
// destructor's own Stop then does nothing.
TcpListener::~TcpListener() {
  Stop();
  ::close(listening_);
}

}  // namespace testsupport
