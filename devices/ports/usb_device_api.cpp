/*
 * Finds USB devices through a platform object, opens one by name or path and exchanges bytes with
 * it under time-outs. A search asks the platform for the interfaces of each class and stores them
 * in a device list; Connect picks an entry of the own list and hands its DeviceInterface to the
 * platform's Open. The connection it gets back is what sending and receiving need, and the counted
 * and terminated reads draw their packets from ReceivePacket through the internal buffer. Platform
 * errors in opening, closing and writing leave as DeviceError, while those in reading are logged
 * and give an empty result.
 */
#include "devices/ports/usb_device_api.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "devices/ports/device_trace.h"
#include "util/strings.h"
#include "util/wait.h"

namespace devices {

namespace {

struct ClassToList {
  std::string_view interfaceClass;
  std::string_view deviceSufix;
};

// Searched in this order, so entries of the first class come first and Connect without a device
// name, which takes entry 0, prefers them.
constexpr ClassToList kPrinterClasses[] = {
    {kUsbPrintingClass, ""}, {kPortsClass, ""}, {kPrintersClass, ""}, {kTMClass, "\\TM"}};

}  // namespace

TZOViUSBWinDeviceAPI::TZOViUSBWinDeviceAPI(std::shared_ptr<UsbPlatform> platform) : platform_(std::move(platform)) {}

TZOViUSBWinDeviceAPI::~TZOViUSBWinDeviceAPI() {
  try {
    // Close reports a failed close by throwing, and an exception that leaves a destructor
    // terminates the program.
    Close();
  } catch (const std::exception&) {
    // Closing on the way out: the device is let go whatever it answers.
  }
}

void TZOViUSBWinDeviceAPI::SetPlatform(std::shared_ptr<UsbPlatform> platform) {
  // The list and the index describe devices of the old platform, so they go with it. When Close
  // throws, the old platform and its list stay in place.
  Close();
  deviceList_.Clear();
  deviceIndex_ = -1;
  platform_ = std::move(platform);
}

UsbPlatform& TZOViUSBWinDeviceAPI::Platform() {
  if (!platform_) platform_ = LinuxUsbPlatform();
  return *platform_;
}

void TZOViUSBWinDeviceAPI::SetDeviceIndex(int value) {
  if (value == deviceIndex_) return;
  // -1 means no selection; with three devices listed, -1 to 2 are accepted. The test comes before
  // Close, so a refused number leaves the open device alone.
  if (value < -1 || value >= static_cast<int>(deviceList_.Count()))
    throw DeviceError("Dispositivo USB num: " + std::to_string(value) + " não existe");
  Close();
  deviceIndex_ = value;
}

int TZOViUSBWinDeviceAPI::FindUSBPrinters(TZOViUSBWinDeviceList* list) {
  TZOViUSBWinDeviceList& target = list ? *list : deviceList_;
  target.Clear();
  int total = 0;
  for (const auto& [interfaceClass, sufix] : kPrinterClasses)
    total += std::max(0, FindUSBDevicesByGUID(interfaceClass, target, sufix));
  return total + FindUSBKnownDevices(target);
}

int TZOViUSBWinDeviceAPI::FindUSBKnownDevices(TZOViUSBWinDeviceList& list) {
  // Entries before this position were there already and are not filtered or counted; only those
  // added by the next call are.
  const std::size_t first = list.Count();
  if (FindUSBDevicesByGUID(kUsbDevicesClass, list) <= 0) return 0;
  std::size_t index = first;
  while (index < list.Count()) {
    const TZOViUSBWinDevice& device = list[index];
    const bool kindWanted = hardwareType_ == htUnknown || device.DeviceKind() == hardwareType_;
    // When the lookup answers another index, the same GUID is already listed: with index 4 and
    // answer 1, entry 4 is dropped as a duplicate.
    const bool firstOfItsGuid =
        !device.GUID().empty() && list.FindDeviceByGUID(device.GUID()) == static_cast<int>(index);
    if (kindWanted && !device.VendorName().empty() && firstOfItsGuid) {
      ++index;
    } else {
      // Deleting moves the next entry into this index, so the index stays; advancing here would
      // skip an entry. The reference taken above must not be used after this.
      list.Delete(index);
    }
  }
  return static_cast<int>(list.Count() - first);
}

int TZOViUSBWinDeviceAPI::FindUSBDevicesByGUID(std::string_view interfaceClass, TZOViUSBWinDeviceList& list,
                                               std::string_view deviceSufix) {
  const auto interfaces = Platform().ListInterfaces(interfaceClass);
  if (!interfaces) return -1;
  int added = 0;
  for (const UsbInterfaceInfo& info : *interfaces) {
    // The table lookup raises on an identifier that is not hexadecimal, so such an entry is passed
    // over and not counted instead of ending the whole search.
    if (!IsHexText(info.vendorId) || !IsHexText(info.productId)) continue;
    TZOViUSBWinDevice& device = list.New(info.vendorId, info.productId);
    device.SetClassGUID(interfaceClass);
    device.DeviceInterface = info.path + std::string(deviceSufix);
    device.USBPort = info.location;
    device.SetGUID(info.setupClass);
    device.FrendlyName = info.friendlyName;
    device.HardwareID = info.hardwareId;
    ++added;
  }
  return added;
}

void TZOViUSBWinDeviceAPI::Connect(const std::string& aInterfaceName) {
  Close();
  const std::string porta = util::Trim(aInterfaceName);
  // "usb:Abc" gives "Abc" and "USB" alone gives an empty name, which selects the first device;
  // text without the prefix is taken whole as the name.
  const std::string name = util::UpperCase(porta.substr(0, 3)) == "USB" ? util::CopyFrom(porta, 5) : porta;
  // Only an empty list starts a search, so a device plugged in later is not found by name until
  // the list is filled again.
  if (deviceList_.Count() == 0) FindUSBPrinters();
  std::string path;
  deviceIndex_ = -1;
  if (name.empty()) {
    if (deviceList_.Count() == 0) throw DeviceError("Nenhum dispositivo USB encontrado");
    deviceIndex_ = 0;
  } else if (name.starts_with("\\\\")) {
    path = name;
  } else {
    deviceIndex_ = deviceList_.FindDeviceByDescription(name);
    if (deviceIndex_ < 0) throw DeviceError("Erro, dispositivo [" + porta + "] não encontrado");
  }
  if (deviceIndex_ >= 0) path = deviceList_[static_cast<std::size_t>(deviceIndex_)].DeviceInterface;
  try {
    connection_ = Platform().Open(path);
  } catch (const UsbIoError& error) {
    throw DeviceError("Erro " + std::string(error.what()) + " ao abrir o Porta USB " + porta);
  }
  // Set only after Open succeeded, so a failed attempt leaves no interface name behind.
  interfaceName_ = porta;
}

void TZOViUSBWinDeviceAPI::Close() {
  if (!connection_) return;
  // Connection and name are taken out of the object first. Even when closing throws, the object is
  // already inactive, and a second Close returns at once.
  std::unique_ptr<UsbConnection> connection = std::move(connection_);
  const std::string name = std::exchange(interfaceName_, {});
  try {
    connection->Close();
  } catch (const UsbIoError& error) {
    throw DeviceError("Erro " + std::string(error.what()) + " ao fechar a Porta USB " + name);
  }
}

void TZOViUSBWinDeviceAPI::Purge() {
  DoLog("Purge");
  if (!connection_) return;
  DoLog("  RX");
  DoLog("  TX");
  connection_->Purge();
}

void TZOViUSBWinDeviceAPI::CheckOpen() const {
  if (!connection_) throw DeviceError("Dispositivo USB não está aberto");
}

int TZOViUSBWinDeviceAPI::SendData(std::string_view aData, int aTimeout) {
  CheckOpen();
  try {
    return static_cast<int>(connection_->Write(aData, EffectiveTimeOut(aTimeout)));
  } catch (const UsbIoError& error) {
    throw DeviceError("Erro " + std::string(error.what()) + ", ao enviar " + std::to_string(aData.size()) +
                      " bytes para USB");
  }
}

std::string TZOViUSBWinDeviceAPI::ReceivePacket(int aTimeOut) {
  CheckOpen();
  const int timeOut = EffectiveTimeOut(aTimeOut);
  DoLog("ReceivePacket: TimeOut: " + std::to_string(timeOut));
  // The deadline covers all the reads of this call together. An empty read before it leads to
  // another try, and at least one read is made because expiry is tested afterwards.
  const util::wait::Deadline deadline{util::wait::Millis(timeOut)};
  int wait = timeOut;
  while (true) {
    std::string bytes;
    try {
      bytes = connection_->Read(kPacketSize, wait);
    } catch (const UsbIoError& error) {
      // A failed read returns the same empty text as a time-out; only the log tells them apart.
      DoLog("  Err: " + std::string(error.what()) + ", BytesReaded: 0");
      return {};
    }
    if (!bytes.empty()) {
      DoLog("  Buffer Lido: " + bytes, true);
      return bytes;
    }
    if (deadline.Expired()) {
      DoLog("  ReadFile: TimeOut");
      return {};
    }
    // With a time-out of 1000 and an empty read after 400 ms, the next read waits about 600. The
    // minimum of 1 keeps a zero or negative wait from being passed on.
    wait = static_cast<int>(std::max<long long>(1, deadline.Remaining().count()));
  }
}

std::string TZOViUSBWinDeviceAPI::ReceiveNumBytes(int bytesToRead, int aTimeout) {
  if (bytesToRead <= 0) return {};
  const int timeOut = EffectiveTimeOut(aTimeout);
  DoLog("ReceiveNumBytes: BytesToRead: " + std::to_string(bytesToRead) + ", TimeOut: " + std::to_string(timeOut));
  // ReceivePacket makes the check for an open device, so it happens when the buffer asks for a
  // packet.
  return internalBuffer_.ReadCount(static_cast<std::size_t>(bytesToRead), timeOut,
                                   [&] { return ReceivePacket(timeOut); });
}

std::string TZOViUSBWinDeviceAPI::ReceiveTerminated(std::string_view aTerminator, int aTimeOut) {
  if (aTerminator.empty()) return {};
  const int timeOut = EffectiveTimeOut(aTimeOut);
  DoLog("ReceiveTerminated: Terminator: " + std::string(aTerminator) + ", TimeOut: " + std::to_string(timeOut), true);
  return internalBuffer_.ReadTerminated(aTerminator, timeOut, [&] { return ReceivePacket(timeOut); });
}

void TZOViUSBWinDeviceAPI::DoLog(std::string_view message, bool translate) {
  const std::string text = translate ? TraduzirBytes(message) : std::string(message);
  bool handled = false;
  if (onLog_) onLog_(text, handled);
  if (!handled && !logFile_.empty()) AppendTraceLine(logFile_, "- " + text);
}

}  // namespace devices
