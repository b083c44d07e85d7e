#pragma once
// A TCP relay on loopback between a client and a server of this machine that loses the link
// at a chosen moment: before each piece the server sends is passed on to the client,
// `cutWhen` is asked (on the relay's thread); the first time it answers true, that piece is
// dropped and both connections are closed, as when the network fails after the server did
// what the client asked and before its answer arrived. Later pieces and connections pass.
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace testsupport {

class CuttingRelay {
 public:
  // Relays 127.0.0.1:Port() to 127.0.0.1:`targetPort`. Throws std::runtime_error when it
  // cannot listen.
  CuttingRelay(int targetPort, std::function<bool()> cutWhen);
  ~CuttingRelay();
  CuttingRelay(const CuttingRelay&) = delete;
  CuttingRelay& operator=(const CuttingRelay&) = delete;

  int Port() const { return port_; }
  // Whether the link was cut.
  bool Cut() const { return cut_; }

 private:
  struct Link {
    int client;
    int server;
  };
  void Run();
  // Passes what `from` has to `to`; false when the link is to be closed.
  bool Pass(int from, int to, bool fromServer);

  int targetPort_;
  std::function<bool()> cutWhen_;
  int port_ = 0;
  int listening_ = -1;
  int wake_[2] = {-1, -1};
  std::atomic<bool> cut_{false};
  std::vector<Link> links_;  // the relay thread's
  std::thread thread_;
};

}  // namespace testsupport
