#pragma once
// A pseudo-terminal pair standing for a serial device: the code under test opens the slave
// path as its serial port, the test plays the device on the master side, either by hand
// (Write, ReadAvailable) or through a ScriptedPeer (Serve).
#include <string>
#include <string_view>

#include "testsupport/scripted_peer.h"

namespace testsupport {

class PtyPair : public ScriptedPeer {
 public:
  PtyPair();
  ~PtyPair() override;

  // The slave's /dev/pts path, to be given as the port (or mapped to a COM name).
  const std::string& SlavePath() const { return slavePath_; }
  // Starts answering on the master side; from then on read what came through Received().
  void Serve() { ScriptedPeer::Serve(master_, false); }

  // One write on the master side (the device speaking).
  void Write(std::string_view bytes) const;
  // Waits up to `timeoutMs` for a first byte on the master side, then returns what is
  // there; empty on time-out. Only before Serve().
  std::string ReadAvailable(int timeoutMs) const;

 private:
  int master_ = -1;
  int slave_ = -1;  // kept open, so the master never sees the line hang up
  std::string slavePath_;
};

}  // namespace testsupport
