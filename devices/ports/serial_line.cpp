/*
 * Carries one terminal device from open to close, with an FdChannel holding the descriptor. Open
 * takes the lock before it attaches the descriptor, and Configure, Purge and the terminal's own
 * control lines get it through Fd(), which throws while the port is closed. Reads and writes go
 * through the channel and then report their byte counts. The port's name outlives Close, so later
 * errors can still quote it.
 */
#include "devices/ports/serial_line.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "devices/ports/device_error.h"
#include "devices/ports/port_map.h"

namespace devices {

namespace {

// A driver may round a speed given by number; more than this is a speed it cannot make.
constexpr int kBaudTolerancePercent = 3;

}  // namespace

void SerialLine::Open(const std::string& porta) {
  // An open port is closed first, so its SerialClose report carries the old name before porta_
  // changes.
  Close();
  const std::string path = DevicePath(porta);
  // O_NONBLOCK keeps open from waiting for a carrier, and O_NOCTTY keeps the line from becoming
  // the controlling terminal.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENXIO || errno == ENODEV) throw DeviceError("Porta " + porta + " não encontrada");
    throw DeviceError("Erro ao abrir a porta " + porta + ": " + std::strerror(errno));
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // close may overwrite errno, so the reason for the failed lock is saved first.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) throw DeviceError("Porta " + porta + " em uso");
    throw DeviceError("Erro ao abrir a porta " + porta + ": " + std::strerror(error));
  }
  channel_.Attach(fd, porta);
  porta_ = porta;
  Report(SerialStatus::Connect, porta_);
}

void SerialLine::Close() {
  if (!channel_.IsOpen()) return;
  channel_.Close();
  Report(SerialStatus::SerialClose, porta_);
}

void SerialLine::Configure(const SerialSettings& settings) {
  const int fd = Fd();
  if (!::isatty(fd)) return;
  const LineAttributes line = BuildLineAttributes(settings);
  if (::tcsetattr(fd, TCSANOW, &line.attributes) != 0)
    throw DeviceError("Erro ao configurar a porta " + porta_ + ": " + std::strerror(errno));
  if (!line.customBaud) return;
  // The number must go in after tcsetattr, which has just written the B38400 placeholder.
  const int taken = SetCustomBaud(fd, settings.baud);
  // Both sides are scaled by 100 to stay in integers. For 250000 the limit is 750000: a driver
  // speed of 245000 gives 500000 and passes, 240000 gives 1000000 and is refused.
  if (taken <= 0 || std::abs(taken - settings.baud) * 100 > settings.baud * kBaudTolerancePercent)
    throw DeviceError("Velocidade " + std::to_string(settings.baud) + " não suportada pela porta " + porta_);
}

std::size_t SerialLine::Write(std::string_view bytes) {
  const std::size_t written = channel_.WriteSome(bytes, writeTimeOut_);
  Report(SerialStatus::WriteCount, std::to_string(written));
  return written;
}

std::string SerialLine::Read(int timeoutMs, int numBytes, std::string_view terminator) {
  std::string bytes = channel_.Read(timeoutMs, numBytes, terminator);
  Report(SerialStatus::ReadCount, std::to_string(bytes.size()));
  return bytes;
}

void SerialLine::Purge() {
  const int fd = Fd();
  if (::isatty(fd)) ::tcflush(fd, TCIOFLUSH);
  channel_.DiscardInput();
}

void SerialLine::SetRTS(bool on) {
  // Replacement lines are used without asking Fd(), so they also work while the port is closed.
  if (modemLines_) return modemLines_->SetRTS(on);
  SetLine(TIOCM_RTS, on);
}

void SerialLine::SetDTR(bool on) {
  if (modemLines_) return modemLines_->SetDTR(on);
  SetLine(TIOCM_DTR, on);
}

bool SerialLine::CTS() { return modemLines_ ? modemLines_->CTS() : LineIsOn(TIOCM_CTS); }

bool SerialLine::DSR() { return modemLines_ ? modemLines_->DSR() : LineIsOn(TIOCM_DSR); }

void SerialLine::SetLine(int bit, bool on) {
  // TIOCMBIS and TIOCMBIC touch just the bits in the mask, so setting RTS leaves DTR as it was.
  if (::ioctl(Fd(), on ? TIOCMBIS : TIOCMBIC, &bit) != 0)
    throw DeviceError("Erro nas linhas de controle da porta " + porta_ + ": " + std::strerror(errno));
}

bool SerialLine::LineIsOn(int bit) {
  int lines = 0;
  if (::ioctl(Fd(), TIOCMGET, &lines) != 0)
    throw DeviceError("Erro nas linhas de controle da porta " + porta_ + ": " + std::strerror(errno));
  return (lines & bit) != 0;
}

void SerialLine::Report(SerialStatus reason, const std::string& value) const {
  // Calling an empty std::function would throw, and having no listener is the normal case.
  if (onStatus_) onStatus_(reason, value);
}

int SerialLine::Fd() const {
  if (!channel_.IsOpen()) throw DeviceError("Porta " + porta_ + " não está aberta");
  return channel_.Fd();
}

}  // namespace devices
