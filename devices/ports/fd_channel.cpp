/*
 * Moves bytes through one non-blocking descriptor, with poll doing the waiting. Reads are cut from
 * buffer_, which Fill tops up, so bytes beyond one answer stay for the next read. Writes first go
 * through Pace, which holds a send back until the one before it has had its share of time. Attach
 * has to come first, and Close drops both the descriptor and the buffered input.
 */
#include "devices/ports/fd_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "devices/ports/device_error.h"

namespace devices {

namespace {

using util::wait::Millis;

// Waits up to `wait` for `events` on `fd`; false on time-out.
bool PollFor(int fd, short events, Millis wait) {
  pollfd p{fd, events, 0};
  for (;;) {
    const int ready = ::poll(&p, 1, static_cast<int>(wait.count()));
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (errno != EINTR) return true;  // let the read or write report the error
  }
}

}  // namespace

FdChannel::~FdChannel() { Close(); }

void FdChannel::Attach(int fd, std::string name) {
  Close();
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  fd_ = fd;
  name_ = std::move(name);
  buffer_.clear();
  // A new connection must not wait out the pacing of the previous one. The bandwidth limit itself
  // is kept.
  nextSend_ = {};
}

void FdChannel::Close() {
  if (fd_ >= 0) ::close(fd_);
  // With -1 stored, a second Close, or the destructor after Close, does not close a number the
  // system may have given to another descriptor.
  fd_ = -1;
  buffer_.clear();
}

std::size_t FdChannel::WriteSome(std::string_view bytes, int timeoutMs) {
  if (fd_ < 0) throw DeviceError("Porta " + name_ + " não está aberta");
  // Runs before the deadline is set, so time slept for pacing is not taken from timeoutMs.
  Pace(bytes.size());
  const util::wait::Deadline deadline{Millis(std::max(timeoutMs, 0))};
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
      throw DeviceError("Erro ao enviar dados para a porta " + name_ + ": " + std::strerror(errno));
    // Reached when the descriptor accepts nothing for now. Running out of time ends the loop
    // without raising, and the count so far tells the caller where to resume.
    if (deadline.Expired() || !PollFor(fd_, POLLOUT, deadline.Remaining())) break;
  }
  return written;
}

void FdChannel::WriteAll(std::string_view bytes, int timeoutMs) {
  while (!bytes.empty()) {
    // Each round gets the full timeoutMs, so the limit is on a round without progress, not on the
    // whole transfer. If 4000 of 10000 bytes are accepted in the first round, the second starts
    // with the other 6000 and a new deadline.
    const std::size_t written = WriteSome(bytes, timeoutMs);
    if (written == 0) throw DeviceError("Tempo esgotado enviando dados para a porta " + name_);
    bytes.remove_prefix(written);
  }
}

bool FdChannel::Fill(Millis wait) {
  if (fd_ < 0) throw DeviceError("Porta " + name_ + " não está aberta");
  if (!PollFor(fd_, POLLIN, wait)) return false;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n > 0) {
      buffer_.append(chunk, static_cast<std::size_t>(n));
      return true;
    }
    // Zero bytes after a successful poll means the other end closed. Returning true here would
    // make the read loops spin until their deadline.
    if (n == 0) throw DeviceError("Conexão encerrada pela porta " + name_);
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return true;  // nothing after all: the caller looks again
    throw DeviceError("Erro ao ler a porta " + name_ + ": " + std::strerror(errno));
  }
}

void FdChannel::FailTimeOut() const { throw DeviceError("Tempo esgotado aguardando dados da porta " + name_); }

std::string FdChannel::ReadCount(std::size_t count, int timeoutMs) {
  const util::wait::Deadline deadline{Millis(std::max(timeoutMs, 0))};
  while (buffer_.size() < count) {
    // A time-out removes nothing from buffer_: the bytes that did come are there for the next
    // read.
    if (deadline.Expired() || !Fill(deadline.Remaining())) FailTimeOut();
  }
  std::string result = buffer_.substr(0, count);
  buffer_.erase(0, count);
  return result;
}

std::string FdChannel::ReadUntil(std::string_view terminator, int timeoutMs) {
  const util::wait::Deadline deadline{Millis(std::max(timeoutMs, 0))};
  std::size_t found;
  // The search covers the whole buffer again after each Fill, so a terminator split over two
  // reads, "OK\r" and then "\n", is still found.
  while ((found = buffer_.find(terminator)) == std::string::npos) {
    if (buffer_.size() > kReadCap)
      throw DeviceError("A porta " + name_ + " enviou mais de " + std::to_string(kReadCap) + " bytes sem o terminador");
    if (deadline.Expired() || !Fill(deadline.Remaining())) FailTimeOut();
  }
  std::string result = buffer_.substr(0, found);
  buffer_.erase(0, found + terminator.size());
  return result;
}

std::string FdChannel::ReadPacket(int timeoutMs) {
  const util::wait::Deadline deadline{Millis(std::max(timeoutMs, 0))};
  // Bytes left from an earlier read count as the first byte, so no wait is made for one.
  if (buffer_.empty() && (deadline.Expired() || !Fill(deadline.Remaining()))) FailTimeOut();
  // Each pass waits for the gap or for the time left, whichever is shorter: 30 ms with 200 ms
  // left, 10 ms with 10 ms left. A Fill that times out ends the packet.
  while (buffer_.size() < kReadCap && !deadline.Expired() &&
         Fill(std::min(Millis(kPacketGapMs), deadline.Remaining()))) {
  }
  // The last Fill can carry the buffer past the cap by part of a chunk; the excess stays for the
  // next read.
  const std::size_t size = std::min(buffer_.size(), kReadCap);
  std::string result = buffer_.substr(0, size);
  buffer_.erase(0, size);
  return result;
}

std::string FdChannel::Read(int timeoutMs, int numBytes, std::string_view terminator) {
  if (numBytes > 0) return ReadCount(static_cast<std::size_t>(numBytes), timeoutMs);
  if (!terminator.empty()) return ReadUntil(terminator, timeoutMs);
  return ReadPacket(timeoutMs);
}

std::size_t FdChannel::Available() {
  int waiting = 0;
  // A closed descriptor or a failed query counts as nothing waiting, leaving just the buffered
  // bytes.
  if (fd_ >= 0 && ::ioctl(fd_, FIONREAD, &waiting) != 0) waiting = 0;
  return buffer_.size() + static_cast<std::size_t>(std::max(waiting, 0));
}

void FdChannel::DiscardInput() {
  // Only what is waiting now: a peer that keeps sending cannot keep this loop going.
  std::size_t waiting = Available() - buffer_.size();
  buffer_.clear();
  char chunk[4096];
  while (fd_ >= 0 && waiting > 0) {
    const ssize_t n = ::read(fd_, chunk, std::min(waiting, sizeof chunk));
    // Errors and a closed peer end the discard quietly.
    if (n <= 0) break;
    waiting -= static_cast<std::size_t>(n);
  }
}

void FdChannel::Pace(std::size_t bytes) {
  if (maxBandwidth_ <= 0) return;
  const auto now = util::wait::Now();
  if (nextSend_ > now) util::wait::Sleep(std::chrono::duration_cast<Millis>(nextSend_ - now));
  // The time these bytes should take at the limit: 500 bytes at 1000 bytes per second give 500 *
  // 1000 / 1000 = 500 ms. The delay falls on the next send, not on this one.
  nextSend_ = util::wait::Now() + Millis(static_cast<long long>(bytes) * 1000 / maxBandwidth_);
}

}  // namespace devices
