#pragma once
// Counted and terminated reads over a port that delivers packets: bytes beyond the count or
// after the terminator stay for the next read, and a read that runs out of time returns
// what it may (counted: what came; terminated: nothing) without failing. The USB and
// Bluetooth ports read this way.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace devices {

class PacketBuffer {
 public:
  // Most the buffer gathers while waiting for a terminator.
  static constexpr std::size_t kCap = 64 * 1024;
  // One packet: waits for it up to the port's time-out; empty when none came (the read then
  // ends: the wait for it used up the time).
  using NextPacket = std::function<std::string()>;

  // The first `count` bytes, gathering packets until they are there or `timeoutMs` passed;
  // fewer when time ran out.
  std::string ReadCount(std::size_t count, int timeoutMs, const NextPacket& next);
  // The bytes before `terminator` (removed with it), gathering packets until it comes, the
  // time-out passes or kCap bytes wait; empty, the buffer kept, when it did not come.
  std::string ReadTerminated(std::string_view terminator, int timeoutMs, const NextPacket& next);

  const std::string& Pending() const { return buffer_; }

 private:
  // Appends the next packet; false when none came.
  bool Gather(const NextPacket& next);

  std::string buffer_;
};

}  // namespace devices
