#pragma once
// A private D-Bus daemon with a stand-in BlueZ on it: one adapter (/org/bluez/hci0) whose
// Powered property can be set, and the devices the test gives. The daemon is a child
// process; the stand-in answers on a thread of its own from Serve() on.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/child_process.h"
#include "testsupport/temp_dir.h"

struct DBusConnection;
struct DBusMessage;

namespace testsupport {

struct StandInDevice {
  std::string path;  // object path under /org/bluez/hci0
  std::string address;
  std::string name;  // empty: the device has only an Alias
  std::string alias;
  std::uint32_t classOfDevice = 0;
  bool paired = false;
};

class BluezStandIn {
 public:
  BluezStandIn();
  ~BluezStandIn();
  BluezStandIn(const BluezStandIn&) = delete;
  BluezStandIn& operator=(const BluezStandIn&) = delete;

  // The daemon's address, for DBUS_SYSTEM_BUS_ADDRESS.
  const std::string& Address() const { return address_; }
  // Takes the name org.bluez and starts answering.
  void Serve(std::vector<StandInDevice> devices, bool powered);
  bool Powered() const { return powered_; }

 private:
  void Loop();
  void Answer(DBusConnection* connection, DBusMessage* message);

  TempDir dir_;
  std::unique_ptr<ChildProcess> daemon_;
  std::string address_;
  std::vector<StandInDevice> devices_;
  std::atomic<bool> powered_{false};
  std::atomic<bool> stop_{false};
  DBusConnection* connection_ = nullptr;
  std::thread thread_;
};

}  // namespace testsupport
