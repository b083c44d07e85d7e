#pragma once
// A USB platform for tests: recorded device lists per interface class and one scripted
// device behind every path. What the code writes is kept; what the device answers is given
// as packets, each delivered by one read. A read with no packet waits its whole time-out on
// the installed (fake) timing.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "devices/ports/usb_platform.h"

namespace testsupport {

struct FakeUsbState {
  std::map<std::string, std::vector<devices::UsbInterfaceInfo>> classes;  // absent: cannot be listed
  std::vector<std::string> opened;
  std::string openError;  // non-empty: Open fails with it
  std::string written;
  std::vector<std::size_t> writes;
  bool writeTimesOut = false;
  std::deque<std::string> packets;
  std::string readError;  // non-empty: reads fail with it once the packets are taken
  int purges = 0;
};

class FakeUsb : public devices::UsbPlatform {
 public:
  FakeUsbState& State() { return *state_; }
  std::optional<std::vector<devices::UsbInterfaceInfo>> ListInterfaces(std::string_view interfaceClass) override;
  std::unique_ptr<devices::UsbConnection> Open(const std::string& path) override;

 private:
  std::shared_ptr<FakeUsbState> state_ = std::make_shared<FakeUsbState>();
};

// Recorded devices: an Epson TM-T20 on the printing class, a Prolific adapter and an
// adapter missing from the table on the ports class, a Zebra label printer and a Tec Toy Q4
// among all USB devices (the TM-T20 too, at the same place on the bus).
devices::UsbInterfaceInfo EpsonTmT20();
devices::UsbInterfaceInfo ProlificAdapter();
devices::UsbInterfaceInfo UnknownAdapter();
devices::UsbInterfaceInfo ZebraLabelPrinter();
devices::UsbInterfaceInfo TecToyQ4();
std::shared_ptr<FakeUsb> FakeUsbWithRecordedDevices();

}  // namespace testsupport
