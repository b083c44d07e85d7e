/*
 * Names the USB devices found and finds them again by GUID or by name. A record stores its
 * identifiers lower-cased and asks its owning list's identification table for maker, model, kind
 * and protocol on first read, keeping the answer until an identifier changes. The display name is
 * built from these, with the friendly name as a fallback. Searches by name compare upper-cased
 * texts in which the virtual port is reduced to "(VCOM)", so a device is still found after its
 * port number changes.
 */
#include "devices/ports/usb_device.h"

#include <cctype>

#include "util/strings.h"

namespace devices {

namespace {

// The bracketed names a virtual serial port goes by, upper-cased: the Windows COM name and
// the tty paths of USB serial adapters and modems.
constexpr std::string_view kVirtualPortPrefixes[] = {"(COM", "(/DEV/TTYUSB", "(/DEV/TTYACM"};

// The cast is needed because isdigit is undefined for negative values, which bytes of accented
// letters have where char is signed.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// A virtual-port group starting exactly at `position` of the upper-cased text: its length.
std::size_t GroupLengthAt(std::string_view upper, std::size_t position) {
  // For "(COM12)" the prefix takes 4 characters, the digits run to offset 6 and the bracket there
  // gives length 7. Without a digit, or with anything else before the bracket, the next prefix is
  // tried; 0 means no group.
  for (const std::string_view prefix : kVirtualPortPrefixes) {
    if (upper.substr(position, prefix.size()) != prefix) continue;
    std::size_t end = position + prefix.size();
    const std::size_t digits = end;
    while (end < upper.size() && IsDigit(upper[end])) ++end;
    if (end > digits && end < upper.size() && upper[end] == ')') return end + 1 - position;
  }
  return 0;
}

// The shape DeviceZOViName gives a device the table does not know: four hexadecimal digits, ", "
// and four more, ten characters in all.
bool IsIdPairName(std::string_view name) {
  if (name.size() != 10 || name.substr(4, 2) != ", ") return false;
  return IsHexText(name.substr(0, 4)) && IsHexText(name.substr(6, 4));
}

}  // namespace

std::optional<VirtualPortGroup> FindVirtualPortGroup(std::string_view text) {
  // Positions found in this copy are used to cut the original text, so the upper-casing must keep
  // the byte length.
  const std::string upper = util::UpperCase(text);
  for (std::size_t position = upper.find('('); position != std::string::npos;
       position = upper.find('(', position + 1)) {
    if (const std::size_t length = GroupLengthAt(upper, position); length > 0)
      return VirtualPortGroup{position, length, std::string(text.substr(position + 1, length - 2))};
  }
  return std::nullopt;
}

std::string ReplaceVirtualPorts(std::string_view text) {
  std::string result(text);
  std::size_t from = 0;
  while (const auto group = FindVirtualPortGroup(std::string_view(result).substr(from))) {
    result.replace(from + group->position, group->length, "(VCOM)");
    // Moves past the six characters of "(VCOM)", so text already replaced is not searched again.
    // In "CH340 (COM12)" the group is at 6 and the search resumes at 12, the end of the new text.
    from += group->position + 6;
  }
  return result;
}

void TZOViUSBWinDevice::SetVendorID(std::string_view value) {
  if (value == vendorID_) return;
  // The check comes before the assignment, so a refused value leaves the old identifier and its
  // cached descriptions in place.
  CheckHexId("VendorID", value);
  vendorID_ = util::LowerCase(value);
  descriptionsLoaded_ = false;
}

void TZOViUSBWinDevice::SetProductID(std::string_view value) {
  if (value == productID_) return;
  CheckHexId("ProductID", value);
  productID_ = util::LowerCase(value);
  descriptionsLoaded_ = false;
}

void TZOViUSBWinDevice::SetClassGUID(std::string_view value) { classGUID_ = util::LowerCase(value); }
void TZOViUSBWinDevice::SetGUID(std::string_view value) { guid_ = util::LowerCase(value); }

// Const because it fills nothing but the mutable cache. The fields are reset first, so a record
// without an owner or identifiers reads as empty names, htUnknown and 0. The flag is set last: a
// lookup that raises is tried again on the next read.
void TZOViUSBWinDevice::LoadDescriptions() const {
  if (descriptionsLoaded_) return;
  vendorName_.clear();
  productModel_.clear();
  deviceKind_ = htUnknown;
  zoviProtocol_ = 0;
  if (owner_ && !vendorID_.empty() && !productID_.empty())
    owner_->Database().FindDeviceByID(vendorID_, productID_, vendorName_, productModel_, zoviProtocol_, deviceKind_);
  descriptionsLoaded_ = true;
}

const std::string& TZOViUSBWinDevice::VendorName() const {
  LoadDescriptions();
  return vendorName_;
}

const std::string& TZOViUSBWinDevice::ProductModel() const {
  LoadDescriptions();
  return productModel_;
}

TZOViUSBHardwareType TZOViUSBWinDevice::DeviceKind() const {
  LoadDescriptions();
  return deviceKind_;
}

int TZOViUSBWinDevice::ZOViProtocol() const {
  LoadDescriptions();
  return zoviProtocol_;
}

std::string TZOViUSBWinDevice::DeviceZOViName() const {
  const std::string& model = ProductModel();
  // A model with a comma already names its maker, so "Tec Toy,Q4" stands alone while "TM-T20"
  // becomes "Epson, TM-T20".
  std::string name = model.find(',') == std::string::npos ? VendorName() : std::string();
  if (!model.empty()) name += (name.empty() ? "" : ", ") + model;
  return name.empty() ? vendorID_ + ", " + productID_ : name;
}

std::string TZOViUSBWinDevice::DeviceName() const {
  const std::string name = DeviceZOViName();
  return IsIdPairName(name) && !FrendlyName.empty() ? FrendlyName : name;
}

TZOViUSBWinDeviceList::TZOViUSBWinDeviceList(std::string databaseFileName) : database_(std::move(databaseFileName)) {}

// The record joins the list after both identifiers are accepted; if one raises, it is freed and
// the list is unchanged. Records keep a pointer to this list, so the list object must stay where
// it is while they exist.
TZOViUSBWinDevice& TZOViUSBWinDeviceList::New(std::string_view aVendorID, std::string_view aProductID) {
  auto device = std::make_unique<TZOViUSBWinDevice>(this);
  device->SetVendorID(aVendorID);
  device->SetProductID(aProductID);
  devices_.push_back(std::move(device));
  return *devices_.back();
}

// The index must be below Count(), as erase does not check it. Later devices move down by one, so
// indexes held elsewhere have to be adjusted.
void TZOViUSBWinDeviceList::Delete(std::size_t index) {
  devices_.erase(devices_.begin() + static_cast<std::ptrdiff_t>(index));
}

int TZOViUSBWinDeviceList::FindDeviceByGUID(std::string_view aGUID) const {
  const std::string wanted = util::LowerCase(util::Trim(aGUID));
  // A record with no GUID set holds an empty text, which a blank search would otherwise match.
  if (devices_.empty() || wanted.empty()) return -1;
  for (std::size_t i = 0; i < devices_.size(); ++i)
    if (devices_[i]->GUID() == wanted) return static_cast<int>(i);
  return -1;
}

int TZOViUSBWinDeviceList::FindDeviceByDescription(std::string_view aDeviceName) const {
  if (devices_.empty()) return -1;
  if (aDeviceName.empty()) return 0;
  // Both sides go through the same two steps, so "usb-serial ch340 (com7)" becomes "USB-SERIAL
  // CH340 (VCOM)" and equals the record showing COM3. With several matches the first in list order
  // wins.
  const std::string wanted = ReplaceVirtualPorts(util::UpperCase(aDeviceName));
  for (std::size_t i = 0; i < devices_.size(); ++i)
    if (ReplaceVirtualPorts(util::UpperCase(devices_[i]->DeviceName())).starts_with(wanted)) return static_cast<int>(i);
  return -1;
}

}  // namespace devices
