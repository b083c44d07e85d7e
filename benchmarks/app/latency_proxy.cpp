/*
 * Relays TCP connections on loopback and adds latency by holding data in timed queues. One thread
 * accepts clients, and each accepted client gets a relay thread that connects to the target and
 * starts a second thread, so each direction has its own pump. The threads share a stop flag and a
 * wake pipe, through which the destructor ends them before it closes the shared descriptors.
 */
#include "benchmarks/app/latency_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <deque>
#include <stdexcept>
#include <string>

#include "testsupport/loopback.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

void NoDelay(int fd) {
  const int yes = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

// send may take only part of the bytes, so the loop goes on from where it stopped. MSG_NOSIGNAL
// makes a closed peer a false result instead of a SIGPIPE that would end the process.
bool WriteAll(int fd, const std::string& bytes) {
  for (std::size_t sent = 0; sent < bytes.size();) {
    const ssize_t count = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (count <= 0) return false;
    sent += static_cast<std::size_t>(count);
  }
  return true;
}

struct Piece {
  Clock::time_point due;
  std::string bytes;
};

}  // namespace

LatencyProxy::LatencyProxy(int port, int targetPort, std::chrono::milliseconds oneWay)
    : targetPort_(targetPort), oneWay_(oneWay) {
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int yes = 1;
  setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  const sockaddr_in address = testsupport::LoopbackAt(port);
  if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(listenFd_, 16) != 0 || pipe2(wakePipe_, O_CLOEXEC) != 0) {
    if (listenFd_ >= 0) close(listenFd_);
    throw std::runtime_error("latency proxy: cannot listen on 127.0.0.1:" + std::to_string(port));
  }
  acceptor_ = std::thread([this] { Accept(); });
}

LatencyProxy::~LatencyProxy() {
  stopping_ = true;
  const char byte = 0;
  // Nobody reads this byte, so the pipe stays readable and wakes every thread polling it, not just
  // the first.
  [[maybe_unused]] const auto written = write(wakePipe_[1], &byte, 1);
  acceptor_.join();
  for (std::thread& relay : relays_) relay.join();
  close(listenFd_);
  close(wakePipe_[0]);
  close(wakePipe_[1]);
}

void LatencyProxy::Accept() {
  while (!stopping_) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN)) return;
    const int client = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    relays_.emplace_back([this, client] { Relay(client); });
  }
}

void LatencyProxy::Relay(int client) {
  const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = testsupport::LoopbackAt(targetPort_);
  if (server >= 0 && connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    NoDelay(client);
    NoDelay(server);
    // The client's first bytes leave one round trip after its connect, as with a far server.
    std::thread back([this, server, client] { Pump(server, client, oneWay_); });
    // With oneWay_ at 30 ms the first request is held 90 ms: 60 for the handshake's round trip, 30
    // for its own way.
    Pump(client, server, 3 * oneWay_);
    back.join();
  }
  if (server >= 0) close(server);
  close(client);
}

void LatencyProxy::Pump(int from, int to, std::chrono::milliseconds firstDelay) {
  std::deque<Piece> pieces;
  std::chrono::milliseconds delay = firstDelay;
  bool ended = false;
  while (!stopping_ && !(ended && pieces.empty())) {
    int waitMs = -1;
    if (!pieces.empty()) {
      // Rounded up, so that 0.4 ms left waits 1 ms instead of spinning on a zero timeout.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(pieces.front().due - Clock::now());
      waitMs = static_cast<int>(std::max<long long>(0, left.count()));
    }
    // poll skips a negative descriptor; an ended source would otherwise stay readable and wake the
    // loop constantly.
    pollfd fds[2] = {{ended ? -1 : from, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    if (poll(fds, 2, waitMs) < 0 || (fds[1].revents & POLLIN)) break;
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buffer[64 * 1024];
      const ssize_t count = recv(from, buffer, sizeof buffer, 0);
      if (count <= 0) {
        ended = true;
      } else {
        pieces.push_back({Clock::now() + delay, std::string(buffer, static_cast<std::size_t>(count))});
        delay = oneWay_;
      }
    }
    // Only the front is tested, which keeps the order: a second piece due at 40 ms still waits for
    // a first one due at 90.
    while (!pieces.empty() && pieces.front().due <= Clock::now()) {
      if (!WriteAll(to, pieces.front().bytes)) return;
      pieces.pop_front();
    }
  }
  shutdown(to, SHUT_WR);
}

}  // namespace bench
