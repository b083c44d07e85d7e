#pragma once
// The USB devices found on the machine: one record per device interface, named from the
// identification table, and the owning list the USB port picks from.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/ports/usb_id_database.h"

namespace devices {

class TZOViUSBWinDeviceList;

// Where a name shows the virtual serial port of a device: "(COM3)" in Windows names,
// "(/dev/ttyUSB0)" or "(/dev/ttyACM0)" in this machine's. `name` is the port as written.
struct VirtualPortGroup {
  std::size_t position = 0;
  std::size_t length = 0;
  std::string name;
};
std::optional<VirtualPortGroup> FindVirtualPortGroup(std::string_view text);
// `text` with every virtual-port group replaced by "(VCOM)", so the port's number does not
// matter when names are compared.
std::string ReplaceVirtualPorts(std::string_view text);

class TZOViUSBWinDevice {
 public:
  explicit TZOViUSBWinDevice(TZOViUSBWinDeviceList* owner) : owner_(owner) {}

  // Four hexadecimal digits, stored lower-cased; raise "%S inválido [%s]" when not hexadecimal.
  const std::string& VendorID() const { return vendorID_; }
  void SetVendorID(std::string_view value);
  const std::string& ProductID() const { return productID_; }
  void SetProductID(std::string_view value);

  // The interface class the device was found under, and its own class (lower-cased).
  const std::string& ClassGUID() const { return classGUID_; }
  void SetClassGUID(std::string_view value);
  const std::string& GUID() const { return guid_; }
  void SetGUID(std::string_view value);
  // The path the port opens.
  std::string DeviceInterface;
  // Where the device sits on the bus.
  std::string USBPort;
  std::string FrendlyName;
  std::string HardwareID;

  // From the identification table, looked up on first read.
  const std::string& VendorName() const;
  const std::string& ProductModel() const;
  TZOViUSBHardwareType DeviceKind() const;
  int ZOViProtocol() const;

  // Maker and model joined by ", " (the maker left out when the model holds ","); the two
  // identifiers when the table knows neither.
  std::string DeviceZOViName() const;
  // DeviceZOViName, or the friendly name for a device known only by its identifiers.
  std::string DeviceName() const;

 private:
  void LoadDescriptions() const;

  TZOViUSBWinDeviceList* owner_;
  std::string vendorID_;
  std::string productID_;
  std::string classGUID_;
  std::string guid_;
  mutable bool descriptionsLoaded_ = false;
  mutable std::string vendorName_;
  mutable std::string productModel_;
  mutable TZOViUSBHardwareType deviceKind_ = htUnknown;
  mutable int zoviProtocol_ = 0;
};

class TZOViUSBWinDeviceList {
 public:
  // The table is read from `databaseFileName` (empty: the default file).
  explicit TZOViUSBWinDeviceList(std::string databaseFileName = {});

  TZOViUSBIDDataBase& Database() { return database_; }

  // Appends a device with those identifiers; a bad identifier raises and adds nothing.
  TZOViUSBWinDevice& New(std::string_view aVendorID, std::string_view aProductID);
  std::size_t Count() const { return devices_.size(); }
  TZOViUSBWinDevice& operator[](std::size_t index) { return *devices_.at(index); }
  const TZOViUSBWinDevice& operator[](std::size_t index) const { return *devices_.at(index); }
  void Delete(std::size_t index);
  void Clear() { devices_.clear(); }

  // First index whose GUID equals `aGUID` lower-cased; -1 for an empty list, a blank text or
  // no match.
  int FindDeviceByGUID(std::string_view aGUID) const;
  // First index whose DeviceName begins with `aDeviceName` (upper case, virtual ports as
  // "(VCOM)"); -1 for an empty list or no match, 0 for an empty name.
  int FindDeviceByDescription(std::string_view aDeviceName) const;

 private:
  TZOViUSBIDDataBase database_;
  std::vector<std::unique_ptr<TZOViUSBWinDevice>> devices_;
};

}  // namespace devices
