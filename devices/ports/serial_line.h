#pragma once
// One serial line over the terminal interface: opened by name (COMn through the port map,
// or a /dev path), held exclusively, configured, written within a write time-out, read
// through FdChannel, its control lines set and read.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "devices/ports/fd_channel.h"
#include "devices/ports/serial_settings.h"

namespace devices {

// The control lines of a serial port. Terminals give them through ioctl; a pseudo-terminal
// has none, so tests and odd adapters put their own in place.
class IModemLines {
 public:
  virtual ~IModemLines() = default;
  virtual void SetRTS(bool on) = 0;
  virtual void SetDTR(bool on) = 0;
  virtual bool CTS() = 0;
  virtual bool DSR() = 0;
};

// What the line reports to its status event, with a value text (the port, a byte count).
enum class SerialStatus { Connect, SerialClose, WriteCount, ReadCount };
using SerialStatusEvent = std::function<void(SerialStatus reason, const std::string& value)>;

class SerialLine {
 public:
  SerialLine() = default;
  SerialLine(const SerialLine&) = delete;
  SerialLine& operator=(const SerialLine&) = delete;

  // Opens the device of `porta` for this process alone: "Porta %s não encontrada" when
  // there is no such device, "Porta %s em uso" when another user holds it.
  void Open(const std::string& porta);
  void Close();
  bool IsOpen() const { return channel_.IsOpen(); }
  // Applies the settings (nothing for a device that is not a terminal, such as a file).
  void Configure(const SerialSettings& settings);

  // Writes what the line takes within WriteTimeOut(); 0 when it took nothing in time.
  std::size_t Write(std::string_view bytes);
  // See FdChannel::Read.
  std::string Read(int timeoutMs, int numBytes, std::string_view terminator);
  std::size_t Available() { return channel_.Available(); }
  // Drops the input and output queues.
  void Purge();

  // Milliseconds a write may wait for the line to take bytes.
  int WriteTimeOut() const { return writeTimeOut_; }
  void SetWriteTimeOut(int ms) { writeTimeOut_ = ms; }
  int MaxBandwidth() const { return channel_.MaxBandwidth(); }
  void SetMaxBandwidth(int bytesPerSecond) { channel_.SetMaxBandwidth(bytesPerSecond); }

  void SetRTS(bool on);
  void SetDTR(bool on);
  bool CTS();
  bool DSR();
  // Replaces the terminal's control lines (nullptr restores them).
  void SetModemLines(std::unique_ptr<IModemLines> lines) { modemLines_ = std::move(lines); }

  void SetOnStatus(SerialStatusEvent event) { onStatus_ = std::move(event); }
  const SerialStatusEvent& OnStatus() const { return onStatus_; }

 private:
  void SetLine(int bit, bool on);
  bool LineIsOn(int bit);
  void Report(SerialStatus reason, const std::string& value) const;
  int Fd() const;

  FdChannel channel_;
  std::string porta_;
  int writeTimeOut_ = 30000;
  std::unique_ptr<IModemLines> modemLines_;
  SerialStatusEvent onStatus_;
};

}  // namespace devices
