#pragma once
// A TCP relay on loopback that holds every piece of data for a while in each direction,
// so that a server on this machine answers as one that far away would; a new connection
// costs a round trip more before its first byte arrives, as a TCP handshake with such a
// server does. Pieces keep their order and are not delayed by each other.
#include <atomic>
#include <chrono>
#include <list>
#include <thread>

namespace bench {

class LatencyProxy {
 public:
  // Listens on 127.0.0.1:`port` and relays to 127.0.0.1:`targetPort`, holding each piece
  // `oneWay` in each direction. Throws std::runtime_error when it cannot listen.
  LatencyProxy(int port, int targetPort, std::chrono::milliseconds oneWay);
  ~LatencyProxy();
  LatencyProxy(const LatencyProxy&) = delete;
  LatencyProxy& operator=(const LatencyProxy&) = delete;

 private:
  void Accept();
  void Relay(int client);
  // Copies `from` to `to`, each piece `delay` late (the first `firstDelay` late), until
  // `from` ends or the proxy stops; then ends `to`'s sending side.
  void Pump(int from, int to, std::chrono::milliseconds firstDelay);

  int targetPort_;
  std::chrono::milliseconds oneWay_;
  int listenFd_ = -1;
  int wakePipe_[2] = {-1, -1};
  std::atomic<bool> stopping_{false};
  std::list<std::thread> relays_;  // added by the acceptor only, joined once it ended
  std::thread acceptor_;
};

}  // namespace bench
