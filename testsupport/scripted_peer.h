#pragma once
// The far end of a device link in tests (a printer, a scale): a thread that reads all the
// device sends and keeps it, and answers scripted requests, each answer in one write, so it
// arrives as one packet. It serves one descriptor (a pseudo-terminal's master side) or the
// connections a listening socket accepts, one after the other.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

class ScriptedPeer {
 public:
  ScriptedPeer() = default;
  virtual ~ScriptedPeer();
  ScriptedPeer(const ScriptedPeer&) = delete;
  ScriptedPeer& operator=(const ScriptedPeer&) = delete;

  // Whenever the bytes received since the last answer hold `request`, sends `answer`.
  void Reply(std::string request, std::string answer);
  // Sends `bytes` now, in one write, to the current link; false when there is none.
  bool Send(std::string_view bytes);

  // Everything received, over all connections.
  std::string Received() const;
  // What each connection received, in order (the open one last).
  std::vector<std::string> Connections() const;
  // Waits until at least `count` bytes were received in all; false on time-out.
  bool WaitForBytes(std::size_t count, int timeoutMs) const;
  // Waits until `count` connections were accepted (a descriptor served counts as one).
  bool WaitForConnections(std::size_t count, int timeoutMs) const;
  // Waits until `count` connections were closed by the device; false on time-out.
  bool WaitForClosedConnections(std::size_t count, int timeoutMs) const;

 protected:
  // Starts the thread on `fd` (kept open by the caller), or on the connections `fd` accepts.
  void Serve(int fd, bool listening);
  void Stop();

 private:
  void Run(int fd, bool listening);
  void Take(std::string_view bytes);

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::pair<std::string, std::string>> replies_;
  std::vector<std::string> connections_;
  std::string pending_;  // received since the last answer
  std::size_t total_ = 0;
  std::size_t closed_ = 0;
  int link_ = -1;
  int wake_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace testsupport
