/*
 * Tells which maker, model, device kind and protocol belong to a pair of USB identifiers.
 * FindDeviceByID loads the INI table when none is loaded, reads the maker from the common vendor
 * section and the other three values from one entry of the vendor's own section. Clear drops the
 * table, so the next lookup loads it again, while SetFileName loads the new table at once.
 */
#include "devices/ports/usb_id_database.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>
#include <vector>

#include "devices/ports/device_error.h"
#include "util/files.h"
#include "util/strings.h"

namespace devices {

// Generated at build time from devices/data/ZOViUSBID.ini.
extern const unsigned char kZOViUSBIDIni[];
extern const std::size_t kZOViUSBIDIniTamanho;

namespace {

constexpr std::string_view kDefaultFileName = "ZOViUSBID.ini";
constexpr std::string_view kDefaultResourceName = "ZOViUSBID";
constexpr std::string_view kVendors = "Vendors";

std::string_view BuiltInText(std::string_view resourceName) {
  if (util::SameText(resourceName, kDefaultResourceName))
    return {reinterpret_cast<const char*>(kZOViUSBIDIni), kZOViUSBIDIniTamanho};
  throw DeviceError("Recurso \"" + std::string(resourceName) + "\" não encontrado no programa");
}

int NumberOrZero(std::string_view text) {
  const std::string trimmed = util::Trim(text);
  int value = 0;
  const char* end = trimmed.data() + trimmed.size();
  // Parsing stops at the first character that is not part of a number, so reaching the end is
  // checked too: "2" gives 2, while "2x", an empty text and a number too large for int give 0.
  const auto [last, error] = std::from_chars(trimmed.data(), end, value);
  return error == std::errc() && last == end ? value : 0;
}

TZOViUSBHardwareType KindFromNumber(int number) {
  // The range is tested before the cast, so 3 gives htFiscal and 4 gives htUnknown. A kind added
  // after htFiscal needs this limit moved.
  return number >= htUnknown && number <= htFiscal ? static_cast<TZOViUSBHardwareType>(number) : htUnknown;
}

}  // namespace

bool IsHexText(std::string_view text) {
  // all_of is true for empty text, hence the separate test. The cast matters because isxdigit is
  // undefined for negative char values.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

void CheckHexId(std::string_view what, std::string_view value) {
  if (!IsHexText(value)) throw DeviceError(std::string(what) + " inválido [" + std::string(value) + "]");
}

TZOViUSBIDDataBase::TZOViUSBIDDataBase(std::string aDataBaseFileName, std::string aResourceName)
    : ini_(util::IniFile::FromText("")),
      fileName_(aDataBaseFileName.empty() ? util::ExecutableFolder() + std::string(kDefaultFileName)
                                          : std::move(aDataBaseFileName)),
      resourceName_(aResourceName.empty() ? std::string(kDefaultResourceName) : std::move(aResourceName)) {}

void TZOViUSBIDDataBase::Clear() {
  loaded_ = false;
  ini_ = util::IniFile::FromText("");
}

void TZOViUSBIDDataBase::Load() {
  // Cleared first, so a read that throws leaves the table marked as not loaded and the next lookup
  // tries again.
  Clear();
  if (util::FileExists(fileName_)) {
    ini_ = util::IniFile::FromText(util::ReadTextFile(fileName_));
  } else {
    ini_ = util::IniFile::FromText(BuiltInText(resourceName_));
  }
  loaded_ = true;
}

void TZOViUSBIDDataBase::SetFileName(const std::string& value) {
  if (value == fileName_) return;
  // Checked before anything changes: a refused name keeps the previous name and table.
  if (!value.empty() && !util::FileExists(value)) throw DeviceError("Arquivo: " + value + " não encontrado");
  fileName_ = value;
  Load();
}

bool TZOViUSBIDDataBase::FindDeviceByID(std::string_view aVendorID, std::string_view aProductID,
                                        std::string& aVendorName, std::string& aProductModel, int& aZOViProtocol,
                                        TZOViUSBHardwareType& aDeviceKind) {
  CheckHexId("VendorID", aVendorID);
  CheckHexId("ProductID", aProductID);
  if (!loaded_) Load();
  aVendorName = ini_.ReadString(kVendors, aVendorID);
  // "Modelo;1;5" gives the model "Modelo", htPOSPrinter and protocol 5; "Modelo" alone leaves kind
  // and protocol at 0.
  const std::vector<std::string> fields = util::Split(ini_.ReadString(aVendorID, aProductID), ';');
  aProductModel = fields.empty() ? std::string() : fields[0];
  aDeviceKind = KindFromNumber(fields.size() > 1 ? NumberOrZero(fields[1]) : 0);
  aZOViProtocol = fields.size() > 2 ? NumberOrZero(fields[2]) : 0;
  return !aVendorName.empty() || !aProductModel.empty();
}

}  // namespace devices
