/*
 * Runs one background thread that waits on a wake-up pipe and on the current link, or on the
 * listening socket while there is no link. What it reads is stored per connection and matched
 * against the scripted replies, and waiting tests are woken through one condition variable. One
 * mutex guards the link, the stored bytes and the replies. Stop must run before the served
 * descriptor is closed.
 */
#include "testsupport/scripted_peer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace testsupport {

namespace {

// Writes all of `bytes`, or stops when the link is gone (a socket closed by the device
// raises no SIGPIPE).
void WriteWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // A pseudo-terminal is no socket, so send fails with ENOTSOCK and plain write takes over; the
    // pipe in Stop goes the same way.
    if (n < 0 && errno == ENOTSOCK) n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

ScriptedPeer::~ScriptedPeer() { Stop(); }

void ScriptedPeer::Serve(int fd, bool listening) {
  if (::pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (!listening) {
    link_ = fd;
    connections_.emplace_back();
  }
  thread_ = std::thread([this, fd, listening] { Run(fd, listening); });
}

void ScriptedPeer::Stop() {
  // A second call finds no thread to join and returns, so a derived destructor can stop the thread
  // before the base destructor does.
  if (!thread_.joinable()) return;
  WriteWhole(wake_[1], "x");
  thread_.join();
  ::close(wake_[0]);
  ::close(wake_[1]);
}

void ScriptedPeer::Run(int fd, bool listening) {
  for (;;) {
    int link;
    {
      const std::lock_guard lock(mutex_);
      link = link_;
    }
    // The listening socket is polled only while no link is open; a further connection waits in the
    // backlog until the present one ends.
    pollfd polled[2] = {{wake_[0], POLLIN, 0}, {link >= 0 ? link : fd, POLLIN, 0}};
    if (::poll(polled, 2, -1) < 0) continue;
    if (polled[0].revents) break;
    if (!polled[1].revents) continue;
    if (link < 0) {
      const int accepted = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (accepted < 0) continue;
      const std::lock_guard lock(mutex_);
      link_ = accepted;
      connections_.emplace_back();
      // A request cut off on the previous connection must not be completed by bytes of this one.
      pending_.clear();
      changed_.notify_all();
      continue;
    }
    char buffer[4096];
    const ssize_t n = ::read(link, buffer, sizeof buffer);
    if (n > 0) {
      Take(std::string_view(buffer, static_cast<std::size_t>(n)));
    } else if (listening) {
      const std::lock_guard lock(mutex_);
      ::close(link_);
      link_ = -1;
      ++closed_;
      changed_.notify_all();
    }
  }
  const std::lock_guard lock(mutex_);
  // A single served descriptor stays open for its caller. This close is not counted in closed_.
  if (listening && link_ >= 0) ::close(link_);
  link_ = -1;
}

// The mutex is held while answering, so Send cannot cut in, and a waiter sees the new total only
// after the answering is done.
void ScriptedPeer::Take(std::string_view bytes) {
  const std::lock_guard lock(mutex_);
  connections_.back().append(bytes);
  total_ += bytes.size();
  pending_.append(bytes);
  for (;;) {
    std::size_t first = std::string::npos;
    const std::pair<std::string, std::string>* chosen = nullptr;
    for (const auto& reply : replies_) {
      const std::size_t at = pending_.find(reply.first);
      // The earliest match wins, and the first registered on a tie. With requests "BC" and "AB",
      // the bytes "ABC" match "AB" at 0; "C" is left, so "BC" gets no answer.
      if (at < first) {
        first = at;
        chosen = &reply;
      }
    }
    if (!chosen) break;
    pending_.erase(0, first + chosen->first.size());
    WriteWhole(link_, chosen->second);
  }
  changed_.notify_all();
}

void ScriptedPeer::Reply(std::string request, std::string answer) {
  const std::lock_guard lock(mutex_);
  replies_.emplace_back(std::move(request), std::move(answer));
}

bool ScriptedPeer::Send(std::string_view bytes) {
  const std::lock_guard lock(mutex_);
  if (link_ < 0) return false;
  WriteWhole(link_, bytes);
  return true;
}

std::string ScriptedPeer::Received() const {
  const std::lock_guard lock(mutex_);
  std::string all;
  for (const auto& connection : connections_) all += connection;
  return all;
}

std::vector<std::string> ScriptedPeer::Connections() const {
  const std::lock_guard lock(mutex_);
  return connections_;
}

bool ScriptedPeer::WaitForBytes(std::size_t count, int timeoutMs) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return total_ >= count; });
}

bool ScriptedPeer::WaitForConnections(std::size_t count, int timeoutMs) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return connections_.size() >= count; });
}

bool ScriptedPeer::WaitForClosedConnections(std::size_t count, int timeoutMs) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return closed_ >= count; });
}

}  // namespace testsupport
