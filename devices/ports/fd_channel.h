#pragma once
// Reads and writes on one open descriptor (a serial line, a socket, a device file) with
// time-outs: buffered input for counted, terminated and packet reads, and output paced to a
// bandwidth limit. The descriptor is non-blocking and owned; every wait is bounded by a
// deadline of util::wait, and every read by a size cap, so a peer that stalls or keeps
// sending never holds the caller longer than the time-out.
#include <cstddef>
#include <string>
#include <string_view>

#include "util/wait.h"

namespace devices {

class FdChannel {
 public:
  // Largest answer a terminated or packet read collects.
  static constexpr std::size_t kReadCap = 64 * 1024;
  // A packet ends when no byte follows the last one within this gap.
  static constexpr int kPacketGapMs = 30;

  FdChannel() = default;
  ~FdChannel();
  FdChannel(const FdChannel&) = delete;
  FdChannel& operator=(const FdChannel&) = delete;

  // Takes `fd` (made non-blocking); `name` is the port string the messages name.
  void Attach(int fd, std::string name);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }

  // Writes what the descriptor accepts within `timeoutMs`: the count written, 0 when it
  // accepted nothing in time. Errors of the descriptor raise.
  std::size_t WriteSome(std::string_view bytes, int timeoutMs);
  // Writes everything or raises (a time-out included).
  void WriteAll(std::string_view bytes, int timeoutMs);

  // Exactly `count` bytes; raises when they do not come within `timeoutMs`.
  std::string ReadCount(std::size_t count, int timeoutMs);
  // The bytes before `terminator`, which is consumed; raises on time-out or past kReadCap.
  std::string ReadUntil(std::string_view terminator, int timeoutMs);
  // Waits up to `timeoutMs` for a first byte (raising when none comes), then takes what
  // follows without a gap of kPacketGapMs, within the same time-out and kReadCap.
  std::string ReadPacket(int timeoutMs);
  // The read a port's LeString asks for: `numBytes` bytes when above 0, else the bytes before
  // `terminator` when it is not empty, else one packet.
  std::string Read(int timeoutMs, int numBytes, std::string_view terminator);

  // Bytes received and not read yet.
  std::size_t Available();
  // Drops what was received so far (what arrives later is kept).
  void DiscardInput();

  // Bytes per second; 0 = no limit.
  int MaxBandwidth() const { return maxBandwidth_; }
  void SetMaxBandwidth(int bytesPerSecond) { maxBandwidth_ = bytesPerSecond; }

 private:
  // Reads what is waiting into buffer_, after waiting up to `wait` for it to come; false when
  // nothing came in time.
  bool Fill(util::wait::Millis wait);
  [[noreturn]] void FailTimeOut() const;
  void Pace(std::size_t bytes);

  int fd_ = -1;
  std::string name_;
  std::string buffer_;
  int maxBandwidth_ = 0;
  util::wait::SteadyTime nextSend_{};
};

}  // namespace devices
