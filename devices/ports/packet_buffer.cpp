/*
 * Builds counted and terminated reads from the packets a caller's function delivers. Each read
 * gathers until the buffer holds enough, the deadline passes or an empty packet comes, then cuts
 * its answer from the front of buffer_.
 */
#include "devices/ports/packet_buffer.h"

#include "util/wait.h"

namespace devices {

bool PacketBuffer::Gather(const NextPacket& next) {
  const std::string packet = next();
  buffer_ += packet;
  return !packet.empty();
}

std::string PacketBuffer::ReadCount(std::size_t count, int timeoutMs, const NextPacket& next) {
  const util::wait::Deadline deadline{util::wait::Millis(timeoutMs)};
  while (buffer_.size() < count && !deadline.Expired() && Gather(next)) {
  }
  std::string result = buffer_.substr(0, count);
  // Erases what was really taken: asked for 10 with 4 waiting, the read returns 4 and empties the
  // buffer.
  buffer_.erase(0, result.size());
  return result;
}

std::string PacketBuffer::ReadTerminated(std::string_view terminator, int timeoutMs, const NextPacket& next) {
  const util::wait::Deadline deadline{util::wait::Millis(timeoutMs)};
  // The search comes first, so an answer already buffered is returned without asking for a packet.
  while (buffer_.find(terminator) == std::string::npos && !deadline.Expired() && buffer_.size() < kCap &&
         Gather(next)) {
  }
  const std::size_t position = buffer_.find(terminator);
  if (position == std::string::npos) return {};
  std::string result = buffer_.substr(0, position);
  buffer_.erase(0, position + terminator.size());
  return result;
}

}  // namespace devices
