#pragma once
// A network device for tests: listens on 127.0.0.1 at a free port, records every byte each
// connection sends and answers scripted requests (see ScriptedPeer).
#include <string>

#include "testsupport/scripted_peer.h"

namespace testsupport {

class TcpListener : public ScriptedPeer {
 public:
  TcpListener();
  ~TcpListener() override;

  int Port() const { return port_; }
  // "TCP:127.0.0.1:<port>", the device's port string for this listener.
  std::string PortString() const { return "TCP:127.0.0.1:" + std::to_string(port_); }

 private:
  int listening_ = -1;
  int port_ = 0;
};

}  // namespace testsupport
