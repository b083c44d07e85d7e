#pragma once
// The USB layer under the USB port: finds the devices present, names them from the
// identification table, opens one and moves bytes with time-outs. Bytes received beyond what
// a counted or terminated read returns stay in an internal buffer for the next read; neither
// Purge nor Close empties it. One thread at a time.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "devices/ports/packet_buffer.h"
#include "devices/ports/usb_device.h"
#include "devices/ports/usb_platform.h"

namespace devices {

// (line, handled): a handler that sets `handled` keeps the line out of the log file.
using TZOViUSBLogEvent = std::function<void(const std::string& aLogLine, bool& tratado)>;

class TZOViUSBWinDeviceAPI {
 public:
  // Most one read takes.
  static constexpr std::size_t kPacketSize = 1024;

  // `platform` empty: this machine's USB.
  explicit TZOViUSBWinDeviceAPI(std::shared_ptr<UsbPlatform> platform = nullptr);
  ~TZOViUSBWinDeviceAPI();
  TZOViUSBWinDeviceAPI(const TZOViUSBWinDeviceAPI&) = delete;
  TZOViUSBWinDeviceAPI& operator=(const TZOViUSBWinDeviceAPI&) = delete;

  void SetPlatform(std::shared_ptr<UsbPlatform> platform);

  TZOViUSBWinDeviceList& DeviceList() { return deviceList_; }
  TZOViUSBIDDataBase& DataBase() { return deviceList_.Database(); }
  int DeviceIndex() const { return deviceIndex_; }
  // Raises "Dispositivo USB num: %d não existe" past the list; closes the open device.
  void SetDeviceIndex(int value);
  // Keeps only devices of this kind among the known devices; htUnknown keeps all.
  TZOViUSBHardwareType HardwareType() const { return hardwareType_; }
  void SetHardwareType(TZOViUSBHardwareType value) { hardwareType_ = value; }
  const std::string& InterfaceName() const { return interfaceName_; }
  bool Active() const { return connection_ != nullptr; }
  // Milliseconds; a time-out of 0 given to a transfer means this one.
  int TimeOut() const { return timeOut_; }
  void SetTimeOut(int value) { timeOut_ = value; }
  const TZOViUSBLogEvent& OnLog() const { return onLog_; }
  void SetOnLog(TZOViUSBLogEvent event) { onLog_ = std::move(event); }
  const std::string& LogFile() const { return logFile_; }
  void SetLogFile(const std::string& value) { logFile_ = value; }

  // Empties `list` (the own list when null) and fills it with the present devices of the
  // printing, ports, printers and "\TM" classes, then the known devices; the number added.
  int FindUSBPrinters(TZOViUSBWinDeviceList* list = nullptr);
  // Adds the present USB devices of the kind asked for whose maker is in the table and that
  // are not listed yet; the number kept.
  int FindUSBKnownDevices(TZOViUSBWinDeviceList& list);
  // Adds the present devices of one interface class, their paths followed by `deviceSufix`;
  // the number added, -1 when the class cannot be listed.
  int FindUSBDevicesByGUID(std::string_view interfaceClass, TZOViUSBWinDeviceList& list,
                           std::string_view deviceSufix = {});

  // "USB" (the first device), "USB:" + the beginning of a device name, or "USB:" + an
  // interface path beginning with "\\" (no device of the list selected). Raises
  // "Nenhum dispositivo USB encontrado", "Erro, dispositivo [%s] não encontrado" or
  // "Erro %s ao abrir o Porta USB %s".
  void Connect(const std::string& aInterfaceName);
  // Raises "Erro %s ao fechar a Porta USB %s" when the device does not close cleanly.
  void Close();
  void Purge();
  // The count written; raises "Dispositivo USB não está aberto" or
  // "Erro %s, ao enviar %d bytes para USB" (with "TimeOut" when the device took too long).
  int SendData(std::string_view aData, int aTimeout = 0);
  // Reads never fail on time-out: they return what arrived (counted and terminated reads
  // keep the rest in the buffer).
  std::string ReceiveNumBytes(int bytesToRead, int aTimeout = 0);
  std::string ReceiveTerminated(std::string_view aTerminator, int aTimeOut = 0);
  std::string ReceivePacket(int aTimeOut = 0);

  // The bytes received and not returned yet.
  const std::string& InternalBuffer() const { return internalBuffer_.Pending(); }

 private:
  UsbPlatform& Platform();
  void DoLog(std::string_view message, bool translate = false);
  int EffectiveTimeOut(int timeOut) const { return timeOut > 0 ? timeOut : timeOut_; }
  void CheckOpen() const;

  std::shared_ptr<UsbPlatform> platform_;
  TZOViUSBWinDeviceList deviceList_;
  std::unique_ptr<UsbConnection> connection_;
  std::string interfaceName_;
  int deviceIndex_ = -1;
  int timeOut_ = 1000;
  PacketBuffer internalBuffer_;
  std::string logFile_;
  TZOViUSBLogEvent onLog_;
  TZOViUSBHardwareType hardwareType_ = htUnknown;
};

}  // namespace devices
