#pragma once
// The USB identification table: vendor and product identifiers to maker, model, device kind
// and protocol. Read from "ZOViUSBID.ini" (the program's folder by default; the checkout
// passes its shop folder) or, when that file is absent, from the copy built into the program.
//
// Format: an INI text. Section "Vendors": key = vendor identifier (four hexadecimal digits),
// value = maker name. One section per vendor identifier: key = product identifier, value =
// model[;kind[;protocol]]. A missing, non-numeric or unknown kind and a missing or
// non-numeric protocol read as 0.
#include <string>
#include <string_view>

#include "util/ini_file.h"

namespace devices {

enum TZOViUSBHardwareType { htUnknown, htPOSPrinter, htLabelPrinter, htFiscal };

// True for non-empty text made only of hexadecimal digits.
bool IsHexText(std::string_view text);
// Raises "%S inválido [%s]" (with `what`, "VendorID" or "ProductID") unless IsHexText.
void CheckHexId(std::string_view what, std::string_view value);

class TZOViUSBIDDataBase {
 public:
  // Empty names take the defaults: the program's folder + "ZOViUSBID.ini", and the built-in
  // table "ZOViUSBID". Starts not loaded.
  explicit TZOViUSBIDDataBase(std::string aDataBaseFileName = {}, std::string aResourceName = {});

  void Clear();
  // Reads the file when it exists, else the built-in table.
  void Load();
  bool Loaded() const { return loaded_; }

  const std::string& FileName() const { return fileName_; }
  // Raises "Arquivo: %s não encontrado" for a non-empty name of a missing file; otherwise
  // stores the name and loads.
  void SetFileName(const std::string& value);
  const std::string& ResourceName() const { return resourceName_; }

  // Looks the device up (loading the table first when needed); true when a maker name or a
  // model was found. Raises "%S inválido [%s]" for an identifier that is not hexadecimal.
  bool FindDeviceByID(std::string_view aVendorID, std::string_view aProductID, std::string& aVendorName,
                      std::string& aProductModel, int& aZOViProtocol, TZOViUSBHardwareType& aDeviceKind);

 private:
  util::IniFile ini_;
  std::string fileName_;
  std::string resourceName_;
  bool loaded_ = false;
};

}  // namespace devices
