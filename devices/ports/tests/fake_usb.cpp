/*
 * Plays a USB platform from a state shared by the test, the platform and each connection it opens.
 * ListInterfaces answers from the recorded classes, Open notes the path, and the connection then
 * collects writes and hands out packets. Because the state is shared, a test can queue packets or
 * set errors after opening, and can read what was written once the connection is gone.
 */
#include "fake_usb.h"

#include "util/wait.h"

namespace testsupport {

namespace {

class FakeConnection : public devices::UsbConnection {
 public:
  explicit FakeConnection(std::shared_ptr<FakeUsbState> state) : state_(std::move(state)) {}

  std::size_t Write(std::string_view data, int timeoutMs) override {
    // A timed-out write uses up its whole time-out before it throws, and records none of its data.
    if (state_->writeTimesOut) {
      util::wait::Sleep(util::wait::Millis(timeoutMs));
      throw devices::UsbIoError(std::string(devices::kUsbTimeOut));
    }
    state_->written += data;
    state_->writes.push_back(data.size());
    return data.size();
  }

  std::string Read(std::size_t maxBytes, int timeoutMs) override {
    // Queued packets come first; the error shows only when they are used up, and then without
    // waiting.
    if (state_->packets.empty() && !state_->readError.empty()) throw devices::UsbIoError(state_->readError);
    if (state_->packets.empty()) {
      util::wait::Sleep(util::wait::Millis(timeoutMs));
      return {};
    }
    std::string packet = std::move(state_->packets.front());
    state_->packets.pop_front();
    // The rest goes back to the front, so order is kept: "abcdef" read with a limit of 4 gives
    // "abcd", then "ef".
    if (packet.size() > maxBytes) {
      state_->packets.push_front(packet.substr(maxBytes));
      packet.resize(maxBytes);
    }
    return packet;
  }

  void Purge() override { ++state_->purges; }
  void Close() override {}

 private:
  std::shared_ptr<FakeUsbState> state_;
};

devices::UsbInterfaceInfo Info(std::string vid, std::string pid, std::string path, std::string location,
                               std::string friendly) {
  devices::UsbInterfaceInfo info;
  info.vendorId = std::move(vid);
  info.productId = std::move(pid);
  info.path = std::move(path);
  // Copied here because the next line moves from location; the other way round this field would
  // get a moved-from string.
  info.location = location;
  info.setupClass = std::move(location);
  info.friendlyName = std::move(friendly);
  return info;
}

}  // namespace

std::optional<std::vector<devices::UsbInterfaceInfo>> FakeUsb::ListInterfaces(std::string_view interfaceClass) {
  const auto found = state_->classes.find(std::string(interfaceClass));
  // nullopt means the class cannot be listed, which differs from a class that is listed but empty.
  if (found == state_->classes.end()) return std::nullopt;
  return found->second;
}

std::unique_ptr<devices::UsbConnection> FakeUsb::Open(const std::string& path) {
  if (!state_->openError.empty()) throw devices::UsbIoError(state_->openError);
  state_->opened.push_back(path);
  return std::make_unique<FakeConnection>(state_);
}

devices::UsbInterfaceInfo EpsonTmT20() {
  return Info("04B8", "0E03", "\\\\?\\usb#vid_04b8&pid_0e03#1-2#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}", "1-2",
              "EPSON TM-T20");
}
devices::UsbInterfaceInfo ProlificAdapter() {
  return Info("067b", "2303", "/dev/ttyUSB0", "1-3", "Prolific Technology Inc. USB-Serial Controller (/dev/ttyUSB0)");
}
devices::UsbInterfaceInfo UnknownAdapter() {
  return Info("1a86", "7523", "/dev/ttyUSB1", "1-4", "USB Serial (/dev/ttyUSB1)");
}
devices::UsbInterfaceInfo ZebraLabelPrinter() {
  return Info("0a5f", "00d3", "\\\\?\\usb#vid_0a5f&pid_00d3#2-1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}", "2-1",
              "Zebra GC420t");
}
devices::UsbInterfaceInfo TecToyQ4() {
  return Info("0483", "5742", "\\\\?\\usb#vid_0483&pid_5742#2-2#{a5dcbf10-6530-11d2-901f-00c04fb951ed}", "2-2",
              "STM Printer");
}

std::shared_ptr<FakeUsb> FakeUsbWithRecordedDevices() {
  auto usb = std::make_shared<FakeUsb>();
  auto& classes = usb->State().classes;
  classes[std::string(devices::kUsbPrintingClass)] = {EpsonTmT20()};
  classes[std::string(devices::kPortsClass)] = {ProlificAdapter(), UnknownAdapter()};
  // The same printer seen through a second class: ids and location match and only the class at the
  // end of the path differs, so code that merges the lists meets a duplicate.
  devices::UsbInterfaceInfo epsonAgain = EpsonTmT20();
  epsonAgain.path = "\\\\?\\usb#vid_04b8&pid_0e03#1-2#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
  classes[std::string(devices::kUsbDevicesClass)] = {ZebraLabelPrinter(), epsonAgain, TecToyQ4()};
  return usb;
}

}  // namespace testsupport
