/*
 * Forwards bytes both ways between each accepted client and its own connection to the target, on
 * one thread that blocks in poll. The constructor has the listening socket and the wake pipe ready
 * before it starts that thread; the destructor writes to the pipe, joins the thread and only then
 * closes the descriptors. The links need no lock, as the destructor touches them after the join.
 */
#include "testsupport/cutting_relay.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

#include "testsupport/loopback.h"

namespace testsupport {

CuttingRelay::CuttingRelay(int targetPort, std::function<bool()> cutWhen)
    : targetPort_(targetPort), cutWhen_(std::move(cutWhen)) {
  listening_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Port 0 lets the system pick a free port, which getsockname then reads back.
  sockaddr_in address = LoopbackAt(0);
  socklen_t size = sizeof address;
  if (listening_ < 0 || ::bind(listening_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::listen(listening_, 8) != 0 || ::getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
      ::pipe2(wake_, O_CLOEXEC) != 0) {
    if (listening_ >= 0) ::close(listening_);
    throw std::runtime_error("cutting relay: cannot listen on loopback");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Run(); });
}

CuttingRelay::~CuttingRelay() {
  const char byte = 0;
  [[maybe_unused]] const auto written = ::write(wake_[1], &byte, 1);
  thread_.join();
  for (const Link& link : links_) {
    ::close(link.client);
    ::close(link.server);
  }
  ::close(listening_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

void CuttingRelay::Run() {
  for (;;) {
    // Link i sits at 2 + 2i (client) and 3 + 2i (server), so link 1 is at 4 and 5.
    std::vector<pollfd> watched = {{wake_[0], POLLIN, 0}, {listening_, POLLIN, 0}};
    for (const Link& link : links_) {
      watched.push_back({link.client, POLLIN, 0});
      watched.push_back({link.server, POLLIN, 0});
    }
    if (::poll(watched.data(), watched.size(), -1) < 0 || (watched[0].revents & POLLIN)) return;
    std::vector<Link> open;
    for (std::size_t i = 0; i < links_.size(); ++i) {
      const Link link = links_[i];
      // Any event counts, not just POLLIN: a hang-up or error must reach recv, whose result closes
      // the link.
      const bool fromClient = watched[2 + 2 * i].revents != 0;
      const bool fromServer = watched[3 + 2 * i].revents != 0;
      if ((fromClient && !Pass(link.client, link.server, false)) ||
          (fromServer && !Pass(link.server, link.client, true))) {
        ::close(link.client);
        ::close(link.server);
      } else {
        open.push_back(link);
      }
    }
    // New links are added only after this, because the indexes above hold for the links that were
    // polled.
    links_ = std::move(open);
    if (watched[1].revents & POLLIN) {
      const int client = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
      const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      const sockaddr_in target = LoopbackAt(targetPort_);
      if (client >= 0 && server >= 0 &&
          ::connect(server, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
        links_.push_back({client, server});
      } else {
        if (client >= 0) ::close(client);
        if (server >= 0) ::close(server);
      }
    }
  }
}

bool CuttingRelay::Pass(int from, int to, bool fromServer) {
  char buffer[64 * 1024];
  const ssize_t count = ::recv(from, buffer, sizeof buffer, 0);
  if (count <= 0) return false;
  // Testing `cut_` first means `cutWhen_` is not asked again after the cut.
  if (fromServer && !cut_ && cutWhen_()) {
    cut_ = true;
    return false;
  }
  // send may take only part of the piece; MSG_NOSIGNAL turns a closed peer into an error instead
  // of a SIGPIPE that would end the test.
  for (ssize_t sent = 0; sent < count;) {
    const ssize_t written = ::send(to, buffer + sent, static_cast<std::size_t>(count - sent), MSG_NOSIGNAL);
    if (written <= 0) return false;
    sent += written;
  }
  return true;
}

}  // namespace testsupport
