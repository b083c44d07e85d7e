/*
 * Reads adapters and paired devices from BlueZ over the D-Bus system bus, and switches an adapter
 * on. Each query takes a fresh snapshot: ReadManagedObjects opens a private connection, fetches
 * the whole object tree in one call and copies it into nested maps, which the public methods then
 * search. No state is kept between calls, so two queries may see different devices. Failures
 * become DeviceError through Fail; IsOn and PairedDevices turn those into an answer, while TurnOn
 * lets them out.
 */
#include "devices/ports/bluez_dbus.h"

#include <dbus/dbus.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace devices {

namespace {

constexpr const char* kService = "org.bluez";
constexpr const char* kAdapterInterface = "org.bluez.Adapter1";
constexpr const char* kDeviceInterface = "org.bluez.Device1";

// A property value of the kinds BlueZ uses for what is read here.
struct Value {
  // Only the field that matches the property's type is filled; the others keep their defaults, so
  // a missing property and one of an unread type look alike.
  std::string text;
  std::uint32_t number = 0;
  bool flag = false;
};
using Properties = std::map<std::string, Value>;
// Object path -> interface -> properties.
using ManagedObjects = std::map<std::string, std::map<std::string, Properties>>;

[[noreturn]] void Fail(const std::string& reason) { throw DeviceError("Bluetooth indisponível: " + reason); }

// Pairs the initialisation libdbus requires with the release of the message. Copying is barred
// because two objects would free the same text.
struct Error {
  Error() { dbus_error_init(&error); }
  ~Error() { dbus_error_free(&error); }
  Error(const Error&) = delete;
  Error& operator=(const Error&) = delete;
  // Fail copies the text into the exception before the destructor frees it.
  [[noreturn]] void Raise() const { Fail(error.message ? error.message : "erro desconhecido"); }
  DBusError error;
};

// A private connection has to be closed before its last reference is dropped.
struct ConnectionCloser {
  void operator()(DBusConnection* connection) const {
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
  }
};
using Connection = std::unique_ptr<DBusConnection, ConnectionCloser>;

struct MessageUnref {
  void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

Connection SystemBus() {
  Error error;
  // Private, so that closing it cannot disturb a bus connection shared by the rest of the process.
  DBusConnection* connection = dbus_bus_get_private(DBUS_BUS_SYSTEM, &error.error);
  if (!connection) error.Raise();
  // By default libdbus ends the process when a bus connection is lost.
  dbus_connection_set_exit_on_disconnect(connection, false);
  return Connection(connection);
}

// Takes over the request and releases it whether or not the call succeeds, so callers must not
// unref it. Blocks until the reply or the time-out; an error reply also arrives as a null reply
// with the error filled in, and is raised.
Message Call(DBusConnection* connection, DBusMessage* request) {
  if (!request) Fail("sem memória");
  const Message owned(request);
  Error error;
  DBusMessage* reply =
      dbus_connection_send_with_reply_and_block(connection, request, BluezDbusAdapter::kCallTimeOutMs, &error.error);
  if (!reply) error.Raise();
  return Message(reply);
}

Value ReadVariant(DBusMessageIter* variant) {
  DBusMessageIter inner;
  dbus_message_iter_recurse(variant, &inner);
  Value value;
  switch (dbus_message_iter_get_arg_type(&inner)) {
    case DBUS_TYPE_STRING:
    case DBUS_TYPE_OBJECT_PATH: {
      const char* text = nullptr;
      dbus_message_iter_get_basic(&inner, &text);
      // The pointer leads into the message, so the text is copied to outlive the reply.
      value.text = text ? text : "";
      break;
    }
    case DBUS_TYPE_UINT32: dbus_message_iter_get_basic(&inner, &value.number); break;
    case DBUS_TYPE_BOOLEAN: {
      // D-Bus booleans are 32 bits wide; reading one straight into a bool would write past it.
      dbus_bool_t flag = false;
      dbus_message_iter_get_basic(&inner, &flag);
      value.flag = flag;
      break;
    }
    default: break;
  }
  return value;
}

// Walks an array of dictionary entries whose keys are texts, handing each value to `read`.
template <class Read>
void ForEachEntry(DBusMessageIter* array, Read&& read) {
  if (dbus_message_iter_get_arg_type(array) != DBUS_TYPE_ARRAY) Fail("resposta inesperada do BlueZ");
  DBusMessageIter entries;
  dbus_message_iter_recurse(array, &entries);
  while (dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY) {
    DBusMessageIter entry;
    dbus_message_iter_recurse(&entries, &entry);
    const char* key = nullptr;
    dbus_message_iter_get_basic(&entry, &key);
    // Steps from the key to the value, which is where `read` expects the iterator.
    dbus_message_iter_next(&entry);
    read(std::string(key ? key : ""), &entry);
    dbus_message_iter_next(&entries);
  }
}

ManagedObjects ReadManagedObjects() {
  const Connection bus = SystemBus();
  const Message reply = Call(bus.get(), dbus_message_new_method_call(
                                            kService, "/", "org.freedesktop.DBus.ObjectManager", "GetManagedObjects"));
  ManagedObjects objects;
  DBusMessageIter root;
  if (!dbus_message_iter_init(reply.get(), &root)) Fail("resposta vazia do BlueZ");
  // The reply nests three dictionaries: object path, interface name, property name. An unexpected
  // type at any of these levels raises.
  ForEachEntry(&root, [&](const std::string& path, DBusMessageIter* interfaces) {
    ForEachEntry(interfaces, [&](const std::string& interface, DBusMessageIter* properties) {
      // Creates the entry even when the interface has no properties, since its mere presence marks
      // an object as an adapter or a device.
      Properties& read = objects[path][interface];
      ForEachEntry(properties, [&](const std::string& name, DBusMessageIter* variant) {
        if (dbus_message_iter_get_arg_type(variant) == DBUS_TYPE_VARIANT) read[name] = ReadVariant(variant);
      });
    });
  });
  return objects;
}

std::vector<std::string> AdapterPaths(const ManagedObjects& objects, bool poweredOnly) {
  std::vector<std::string> paths;
  for (const auto& [path, interfaces] : objects) {
    const auto adapter = interfaces.find(kAdapterInterface);
    if (adapter == interfaces.end()) continue;
    const auto powered = adapter->second.find("Powered");
    // An adapter without the Powered property counts as off.
    if (!poweredOnly || (powered != adapter->second.end() && powered->second.flag)) paths.push_back(path);
  }
  return paths;
}

}  // namespace

bool BluezDbusAdapter::IsOn() {
  try {
    // One powered adapter is enough, whichever it is.
    return !AdapterPaths(ReadManagedObjects(), true).empty();
  } catch (const DeviceError&) {
    return false;  // no daemon or no bus: no adapter to be on
  }
}

void BluezDbusAdapter::TurnOn() {
  // The map keeps paths in order, so front() is the lowest, for example /org/bluez/hci0 before
  // /org/bluez/hci1. Adapters that are off are included, as those are the ones to switch on.
  const std::vector<std::string> adapters = AdapterPaths(ReadManagedObjects(), false);
  if (adapters.empty()) Fail("nenhum adaptador Bluetooth");
  const Connection bus = SystemBus();
  DBusMessage* request =
      dbus_message_new_method_call(kService, adapters.front().c_str(), "org.freedesktop.DBus.Properties", "Set");
  if (!request) Fail("sem memória");
  DBusMessageIter arguments;
  DBusMessageIter variant;
  // append_basic takes the address of the value, for a text the address of the pointer, so these
  // need to be variables.
  const char* interface = kAdapterInterface;
  const char* property = "Powered";
  const dbus_bool_t on = true;
  dbus_message_iter_init_append(request, &arguments);
  dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &interface);
  dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &property);
  // Set expects the new value inside a variant, and the container must be closed before the
  // message is sent.
  dbus_message_iter_open_container(&arguments, DBUS_TYPE_VARIANT, DBUS_TYPE_BOOLEAN_AS_STRING, &variant);
  dbus_message_iter_append_basic(&variant, DBUS_TYPE_BOOLEAN, &on);
  dbus_message_iter_close_container(&arguments, &variant);
  // The reply's content is not used, but waiting for it makes a refusal by BlueZ surface as a
  // DeviceError.
  Call(bus.get(), request);
}

std::optional<std::vector<BluetoothDeviceInfo>> BluezDbusAdapter::PairedDevices() {
  ManagedObjects objects;
  try {
    objects = ReadManagedObjects();
  } catch (const DeviceError&) {
    return std::nullopt;  // no daemon or no bus: no list
  }
  // No adapter gives nullopt, while an adapter with nothing paired gives an empty list. One that
  // is off still counts, because BlueZ keeps its devices.
  if (AdapterPaths(objects, false).empty()) return std::nullopt;
  std::vector<BluetoothDeviceInfo> paired;
  for (const auto& [path, interfaces] : objects) {
    const auto device = interfaces.find(kDeviceInterface);
    if (device == interfaces.end()) continue;
    const Properties& properties = device->second;
    // A missing property reads as empty text, 0 or false, so a device without Paired is skipped
    // and one without Class gets 0.
    const auto value = [&](const char* name) {
      const auto found = properties.find(name);
      return found == properties.end() ? Value{} : found->second;
    };
    if (!value("Paired").flag) continue;
    BluetoothDeviceInfo info;
    info.address = value("Address").text;
    info.name = value("Name").text.empty() ? value("Alias").text : value("Name").text;
    info.classOfDevice = value("Class").number;
    paired.push_back(std::move(info));
  }
  return paired;
}

}  // namespace devices
