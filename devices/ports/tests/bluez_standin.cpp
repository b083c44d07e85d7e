/*
 * Starts a private D-Bus daemon and plays the org.bluez service on it, so that a client can be
 * tested without Bluetooth. The constructor writes the daemon's configuration, starts it and reads
 * its address; Serve then connects, claims the service name and starts a thread that answers calls
 * until the destructor stops it. The device list is filled before the thread starts, while the
 * powered state changes afterwards, when a client sets it. The append helpers nest to build the
 * object, interface and property dictionaries of the reply.
 */
#include "bluez_standin.h"

#include <dbus/dbus.h>

#include <cstring>
#include <stdexcept>

#include "util/files.h"

namespace testsupport {

namespace {

// Adds one "key -> variant" entry to a property dictionary. libdbus reads the value through its
// address with the width that `type` implies, so T must be the exact wire type: dbus_bool_t rather
// than bool, which is narrower. `signature` must name the same type as `type`.
template <class T>
void AppendVariantEntry(DBusMessageIter* dict, const char* key, int type, const char* signature, const T& value) {
  DBusMessageIter entry;
  DBusMessageIter variant;
  dbus_message_iter_open_container(dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
  dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
  dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, signature, &variant);
  dbus_message_iter_append_basic(&variant, type, &value);
  // Containers close in the reverse order of opening, the variant before its entry.
  dbus_message_iter_close_container(&entry, &variant);
  dbus_message_iter_close_container(dict, &entry);
}

void AppendText(DBusMessageIter* dict, const char* key, const std::string& text) {
  // For strings libdbus expects the address of a char pointer, hence the local variable. The
  // characters are copied into the message, so `text` need not outlive the call.
  const char* value = text.c_str();
  AppendVariantEntry(dict, key, DBUS_TYPE_STRING, "s", value);
}

// Adds "key -> array" to a dictionary: `keyType` and `key` name the entry, `signature` is
// the array's element type, and `fill` adds the elements.
template <class Fill>
void AppendArrayEntry(DBusMessageIter* dict, int keyType, const char* key, const char* signature, Fill&& fill) {
  DBusMessageIter entry;
  DBusMessageIter array;
  dbus_message_iter_open_container(dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
  dbus_message_iter_append_basic(&entry, keyType, &key);
  dbus_message_iter_open_container(&entry, DBUS_TYPE_ARRAY, signature, &array);
  // A `fill` that adds nothing still leaves a valid empty array, which is how an interface without
  // properties is written.
  fill(&array);
  dbus_message_iter_close_container(&entry, &array);
  dbus_message_iter_close_container(dict, &entry);
}

// An interface with its properties, in an object's dictionary.
template <class Fill>
void AppendInterface(DBusMessageIter* interfaces, const char* name, Fill&& fill) {
  AppendArrayEntry(interfaces, DBUS_TYPE_STRING, name, "{sv}", fill);
}

// An object with its interfaces, in the managed objects.
template <class Fill>
void AppendObject(DBusMessageIter* objects, const std::string& path, Fill&& fill) {
  // The signatures nest: "{sv}" is one property, "{sa{sv}}" one interface with its properties, and
  // "{oa{sa{sv}}}" in Answer one object with its interfaces.
  AppendArrayEntry(objects, DBUS_TYPE_OBJECT_PATH, path.c_str(), "{sa{sv}}", fill);
}

}  // namespace

BluezStandIn::BluezStandIn() {
  // The socket lives in this object's own directory, so it cannot clash with the machine's system
  // bus.
  const std::string socket = dir_.File("bus");
  // The policy has to allow owning names, since the daemon refuses a name that no rule allows and
  // Serve needs org.bluez.
  util::WriteFileAtomic(dir_.File("bus.conf"),
                        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                        "<busconfig>\n"
                        "  <type>system</type>\n"
                        "  <listen>unix:path=" +
                            socket +
                            "</listen>\n"
                            "  <auth>EXTERNAL</auth>\n"
                            "  <policy context=\"default\">\n"
                            "    <allow user=\"*\"/>\n"
                            "    <allow own=\"*\"/>\n"
                            "    <allow send_destination=\"*\"/>\n"
                            "    <allow receive_sender=\"*\"/>\n"
                            "  </policy>\n"
                            "</busconfig>\n");
  // --nofork keeps the daemon as the direct child instead of a detached process, and
  // --print-address=1 sends its address to standard output.
  daemon_ = std::make_unique<ChildProcess>(std::vector<std::string>{"/usr/bin/dbus-daemon",
                                                                    "--config-file=" + dir_.File("bus.conf"),
                                                                    "--nofork", "--nopidfile", "--print-address=1"});
  // Waiting for this line also means that the daemon has set up its address before a client is
  // given it.
  address_ = daemon_->ReadLine();
}

BluezStandIn::~BluezStandIn() {
  stop_ = true;
  // The thread uses connection_, so it must have ended before the connection closes. It is not
  // joinable when Serve was never called.
  if (thread_.joinable()) thread_.join();
  if (connection_) {
    // A private connection must be closed explicitly before its last reference is dropped.
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
  }
}

// Call it once per object: assigning a new thread over one still running would end the program.
void BluezStandIn::Serve(std::vector<StandInDevice> devices, bool powered) {
  devices_ = std::move(devices);
  powered_ = powered;
  DBusError error;
  dbus_error_init(&error);
  connection_ = dbus_connection_open_private(address_.c_str(), &error);
  if (!connection_ || !dbus_bus_register(connection_, &error) ||
      dbus_bus_request_name(connection_, "org.bluez", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
          DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
    // When another owner holds the name the request fails without setting the error, so the name
    // itself serves as the text. The message is copied before dbus_error_free releases it.
    const std::string message = error.message ? error.message : "org.bluez";
    dbus_error_free(&error);
    throw std::runtime_error("stand-in BlueZ: " + message);
  }
  thread_ = std::thread([this] { Loop(); });
}

void BluezStandIn::Loop() {
  // Waits at most 20 ms for traffic, so a stop request is noticed soon; a lost connection ends the
  // loop as well.
  while (!stop_ && dbus_connection_read_write(connection_, 20)) {
    while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
      // Signals, such as the bus announcing the acquired name, need no answer. Every popped
      // message is released here, answered or not.
      if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_CALL) Answer(connection_, message);
      dbus_message_unref(message);
    }
  }
}

void BluezStandIn::Answer(DBusConnection* connection, DBusMessage* message) {
  DBusMessage* reply = nullptr;
  if (dbus_message_is_method_call(message, "org.freedesktop.DBus.ObjectManager", "GetManagedObjects")) {
    reply = dbus_message_new_method_return(message);
    DBusMessageIter root;
    DBusMessageIter objects;
    dbus_message_iter_init_append(reply, &root);
    dbus_message_iter_open_container(&root, DBUS_TYPE_ARRAY, "{oa{sa{sv}}}", &objects);
    // An object that is neither adapter nor device, which a client has to pass over.
    AppendObject(&objects, "/org/bluez", [](DBusMessageIter* interfaces) {
      AppendInterface(interfaces, "org.bluez.AgentManager1", [](DBusMessageIter*) {});
    });
    AppendObject(&objects, "/org/bluez/hci0", [&](DBusMessageIter* interfaces) {
      AppendInterface(interfaces, "org.bluez.Adapter1", [&](DBusMessageIter* properties) {
        AppendText(properties, "Address", "00:1A:7D:DA:71:13");
        // Copied into a dbus_bool_t because the append helper needs the address of a value of that
        // width.
        const dbus_bool_t on = powered_.load();
        AppendVariantEntry(properties, "Powered", DBUS_TYPE_BOOLEAN, "b", on);
      });
    });
    for (const StandInDevice& device : devices_) {
      AppendObject(&objects, "/org/bluez/hci0/" + device.path, [&](DBusMessageIter* interfaces) {
        // An extra interface ahead of Device1, so a client must look interfaces up by name instead
        // of taking the first.
        AppendInterface(interfaces, "org.freedesktop.DBus.Introspectable", [](DBusMessageIter*) {});
        AppendInterface(interfaces, "org.bluez.Device1", [&](DBusMessageIter* properties) {
          AppendText(properties, "Address", device.address);
          // An empty name leaves the property out altogether, which makes the client fall back to
          // the alias.
          if (!device.name.empty()) AppendText(properties, "Name", device.name);
          AppendText(properties, "Alias", device.alias);
          // A 16-bit property that the paired list does not need, so the client also meets a type
          // it has to skip.
          const dbus_int16_t rssi = -60;
          AppendVariantEntry(properties, "RSSI", DBUS_TYPE_INT16, "n", rssi);
          AppendVariantEntry(properties, "Class", DBUS_TYPE_UINT32, "u", device.classOfDevice);
          const dbus_bool_t paired = device.paired;
          AppendVariantEntry(properties, "Paired", DBUS_TYPE_BOOLEAN, "b", paired);
        });
      });
    }
    dbus_message_iter_close_container(&root, &objects);
  } else if (dbus_message_is_method_call(message, "org.freedesktop.DBus.Properties", "Set") &&
             std::strcmp(dbus_message_get_path(message), "/org/bluez/hci0") == 0) {
    // Set carries an interface name, a property name and a variant, so the value is reached by
    // stepping into the third argument. The two strings belong to the message, which Loop keeps
    // until this method returns.
    DBusMessageIter arguments;
    DBusMessageIter variant;
    const char* interface = nullptr;
    const char* property = nullptr;
    dbus_bool_t value = false;
    dbus_message_iter_init(message, &arguments);
    dbus_message_iter_get_basic(&arguments, &interface);
    dbus_message_iter_next(&arguments);
    dbus_message_iter_get_basic(&arguments, &property);
    dbus_message_iter_next(&arguments);
    dbus_message_iter_recurse(&arguments, &variant);
    dbus_message_iter_get_basic(&variant, &value);
    // A different property is acknowledged but changes nothing.
    if (std::strcmp(interface, "org.bluez.Adapter1") == 0 && std::strcmp(property, "Powered") == 0) powered_ = value;
    reply = dbus_message_new_method_return(message);
  } else {
    // A Set on a path other than the adapter's ends here too.
    reply = dbus_message_new_error(message, DBUS_ERROR_UNKNOWN_METHOD, "stand-in BlueZ: unknown method");
  }
  dbus_connection_send(connection, reply, nullptr);
  // Sending only queues the reply; the flush writes it out now. The queue holds its own reference,
  // so ours can be dropped afterwards.
  dbus_connection_flush(connection);
  dbus_message_unref(reply);
}

}  // namespace testsupport
