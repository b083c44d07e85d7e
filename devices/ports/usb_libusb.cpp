/*
 * Lists USB devices and moves bytes over their bulk endpoints with libusb. List describes each
 * device with a path that contains its place on the bus; Open cuts that place out of the path,
 * finds the device now there, claims an interface and returns a connection that owns the handle.
 * Both first call Start, which creates the shared context when there is none yet. Each connection
 * holds the context too, so it may outlive the LibusbDevices object that opened it. Failures in
 * opening, transferring and closing are raised as UsbIoError.
 */
#include "devices/ports/usb_libusb.h"

#include <libusb.h>

#include <cstdint>
#include <cstdio>
#include <utility>

#include "devices/ports/usb_sysfs.h"
#include "util/strings.h"

namespace devices {

namespace {

// Address 0 belongs to the control endpoint, so no bulk endpoint can have it and it can stand for
// none.
constexpr std::uint8_t kNoEndpoint = 0;

// Bus 1 with ports 2 and 3 gives "1-2.3"; a device without port numbers gives "1-0". List writes
// this text into the path and Open compares against it, so both must keep using the same form. USB
// allows at most seven levels, which fit in the eight places.
std::string Location(libusb_device* device) {
  std::uint8_t ports[8];
  const int count = libusb_get_port_numbers(device, ports, sizeof ports);
  std::string location = std::to_string(libusb_get_bus_number(device)) + "-";
  if (count <= 0) return location + "0";
  for (int i = 0; i < count; ++i) location += (i > 0 ? "." : "") + std::to_string(ports[i]);
  return location;
}

std::string Hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04x", value & 0xFFFF);
  return text;
}

// The active configuration, or the first one of a device not configured yet.
struct ConfigDescriptor {
  explicit ConfigDescriptor(libusb_device* device) {
    // When neither call succeeds, config stays null and ChooseInterface answers with no interface.
    if (libusb_get_active_config_descriptor(device, &config) != 0) libusb_get_config_descriptor(device, 0, &config);
  }
  ~ConfigDescriptor() {
    if (config) libusb_free_config_descriptor(config);
  }
  ConfigDescriptor(const ConfigDescriptor&) = delete;
  ConfigDescriptor& operator=(const ConfigDescriptor&) = delete;
  libusb_config_descriptor* config = nullptr;
};

// The interface a port talks through, with its bulk endpoints.
struct BulkInterface {
  int number = -1;
  std::uint8_t out = kNoEndpoint;
  std::uint8_t in = kNoEndpoint;
};

BulkInterface BulkEndpoints(const libusb_interface_descriptor& setting) {
  BulkInterface found;
  found.number = setting.bInterfaceNumber;
  for (int e = 0; e < setting.bNumEndpoints; ++e) {
    const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
    if ((endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) != LIBUSB_TRANSFER_TYPE_BULK) continue;
    // The top bit of the address gives the direction: 0x81 is an input and 0x01 an output.
    const bool input = (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN;
    std::uint8_t& slot = input ? found.in : found.out;
    // The first bulk endpoint of each direction is kept; later ones are ignored.
    if (slot == kNoEndpoint) slot = endpoint.bEndpointAddress;
  }
  return found;
}

// The printer-class interface when the device has one, else the first with a bulk output.
BulkInterface ChooseInterface(libusb_device* device, bool printersOnly) {
  const ConfigDescriptor descriptor(device);
  if (!descriptor.config) return {};
  BulkInterface fallback;
  for (int i = 0; i < descriptor.config->bNumInterfaces; ++i) {
    const libusb_interface& interface = descriptor.config->interface[i];
    if (interface.num_altsetting < 1) continue;
    // Only the first alternate setting is considered, as nothing here selects another one on the
    // device.
    const libusb_interface_descriptor& setting = interface.altsetting[0];
    const BulkInterface bulk = BulkEndpoints(setting);
    // A printer interface ends the search even without a bulk output: List needs only its number,
    // and Open refuses it when the output is absent.
    if (setting.bInterfaceClass == LIBUSB_CLASS_PRINTER) return bulk;
    if (fallback.number < 0 && bulk.out != kNoEndpoint) fallback = bulk;
  }
  return printersOnly ? BulkInterface{} : fallback;
}

class LibusbConnection : public UsbConnection {
 public:
  LibusbConnection(std::shared_ptr<libusb_context> context, libusb_device_handle* handle, BulkInterface bulk)
      : context_(std::move(context)), handle_(handle), bulk_(bulk) {}
  ~LibusbConnection() override { Release(); }

  std::size_t Write(std::string_view data, int timeoutMs) override {
    int transferred = 0;
    // libusb uses one buffer type for both directions; on an output endpoint it only reads the
    // data, which is why const can be cast away.
    const int result =
        libusb_bulk_transfer(handle_, bulk_.out, reinterpret_cast<unsigned char*>(const_cast<char*>(data.data())),
                             static_cast<int>(data.size()), &transferred, Timeout(timeoutMs));
    if (result == LIBUSB_ERROR_TIMEOUT) throw UsbIoError(std::string(kUsbTimeOut));
    if (result != 0) throw UsbIoError(libusb_strerror(result));
    return static_cast<std::size_t>(transferred);
  }

  std::string Read(std::size_t maxBytes, int timeoutMs) override {
    if (bulk_.in == kNoEndpoint) throw UsbIoError("dispositivo sem ponto de entrada");
    std::string bytes(maxBytes, '\0');
    int transferred = 0;
    const int result = libusb_bulk_transfer(handle_, bulk_.in, reinterpret_cast<unsigned char*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &transferred, Timeout(timeoutMs));
    // A time-out is no failure here, since bytes may have arrived before it. With 12 bytes
    // received, the buffer of maxBytes shrinks to 12; with none, the empty result tells
    // ReceivePacket to go on waiting.
    if (result != 0 && result != LIBUSB_ERROR_TIMEOUT) throw UsbIoError(libusb_strerror(result));
    bytes.resize(static_cast<std::size_t>(transferred));
    return bytes;
  }

  // Transfers are synchronous: nothing waits on this side of the cable.
  void Purge() override {}

  void Close() override {
    const int result = Release();
    // A device already unplugged counts as closed. Release has closed the handle by now, whatever
    // result is raised.
    if (result != 0 && result != LIBUSB_ERROR_NO_DEVICE) throw UsbIoError(libusb_strerror(result));
  }

 private:
  // libusb takes 0 as "no time-out".
  static unsigned Timeout(int timeoutMs) { return static_cast<unsigned>(timeoutMs > 0 ? timeoutMs : 1); }

  int Release() {
    if (!handle_) return 0;
    // The interface must be released while the handle is still open. Setting the handle to null
    // then makes a second call harmless, as when the destructor runs after Close.
    const int result = libusb_release_interface(handle_, bulk_.number);
    libusb_close(std::exchange(handle_, nullptr));
    return result;
  }

  std::shared_ptr<libusb_context> context_;  // outlives the handle
  libusb_device_handle* handle_;
  BulkInterface bulk_;
};

struct DeviceList {
  explicit DeviceList(libusb_context* context) { count = libusb_get_device_list(context, &devices); }
  ~DeviceList() {
    // The 1 also drops the list's reference to each device, so device pointers taken from the list
    // are valid only while it lives; an open handle keeps its own reference. A negative count
    // means no list was made.
    if (count >= 0) libusb_free_device_list(devices, 1);
  }
  DeviceList(const DeviceList&) = delete;
  DeviceList& operator=(const DeviceList&) = delete;
  libusb_device** devices = nullptr;
  ssize_t count = 0;
};

}  // namespace

std::string LocationOfInterfacePath(std::string_view path) {
  const std::vector<std::string> parts = util::Split(path, '#');
  return parts.size() >= 3 ? parts[2] : std::string();
}

LibusbDevices::LibusbDevices(std::string sysfsRoot) : sysfsRoot_(std::move(sysfsRoot)) {}

LibusbDevices::~LibusbDevices() = default;

bool LibusbDevices::Start() {
  if (context_) return true;
  libusb_context* context = nullptr;
  const int result = libusb_init(&context);
  // A failed start is not remembered as final: the next call tries again, and startError_ keeps
  // the latest reason for Open to raise.
  if (result != 0) {
    startError_ = libusb_strerror(result);
    return false;
  }
  // libusb_exit runs when the last owner lets go, which may be a connection and not this object.
  context_.reset(context, libusb_exit);
  return true;
}

std::optional<std::vector<UsbInterfaceInfo>> LibusbDevices::List(std::string_view interfaceClass, bool printersOnly) {
  if (!Start()) return std::nullopt;
  const DeviceList list(context_.get());
  if (list.count < 0) return std::nullopt;
  std::vector<UsbInterfaceInfo> found;
  for (ssize_t i = 0; i < list.count; ++i) {
    libusb_device* device = list.devices[i];
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(device, &descriptor) != 0) continue;
    if (printersOnly && ChooseInterface(device, true).number < 0) continue;
    UsbInterfaceInfo info;
    info.vendorId = Hex4(descriptor.idVendor);
    info.productId = Hex4(descriptor.idProduct);
    info.location = Location(device);
    info.path = "\\\\?\\usb#vid_" + info.vendorId + "&pid_" + info.productId + "#" + info.location + "#" +
                std::string(interfaceClass);
    // The place also serves as the GUID by which FindUSBKnownDevices spots duplicates: a printer
    // at 1-2.3 listed under the printing class is not kept again from the list of all devices.
    info.setupClass = info.location;
    info.hardwareId = UsbHardwareId(descriptor.idVendor, descriptor.idProduct, descriptor.bcdDevice);
    info.friendlyName = UsbDeviceStrings(sysfsRoot_, info.location);
    found.push_back(std::move(info));
  }
  return found;
}

std::unique_ptr<UsbConnection> LibusbDevices::Open(const std::string& path) {
  if (!Start()) throw UsbIoError(startError_);
  const std::string location = LocationOfInterfacePath(path);
  // The class at the end of the path tells how the device was listed, so the matching interface
  // rule is used again. Only the path is lowered, so the constant has to be in lower case.
  const bool printersOnly = util::LowerCase(path).find(kUsbPrintingClass) != std::string::npos;
  const DeviceList list(context_.get());
  for (ssize_t i = 0; i < list.count; ++i) {
    libusb_device* device = list.devices[i];
    if (Location(device) != location) continue;
    const BulkInterface bulk = ChooseInterface(device, printersOnly);
    if (bulk.out == kNoEndpoint) throw UsbIoError("dispositivo sem ponto de saída");
    libusb_device_handle* handle = nullptr;
    if (const int result = libusb_open(device, &handle); result != 0) throw UsbIoError(libusb_strerror(result));
    // Must come before the claim: libusb then detaches a kernel driver holding the interface when
    // claiming it, and attaches it again on release. The result is ignored because the claim
    // itself shows whether the interface can be had.
    libusb_set_auto_detach_kernel_driver(handle, 1);
    if (const int result = libusb_claim_interface(handle, bulk.number); result != 0) {
      // No LibusbConnection owns the handle yet, so it has to be closed by hand here.
      libusb_close(handle);
      throw UsbIoError(libusb_strerror(result));
    }
    return std::make_unique<LibusbConnection>(context_, handle, bulk);
  }
  throw UsbIoError("dispositivo não está presente");
}

}  // namespace devices
