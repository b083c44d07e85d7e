#pragma once
// The ZJiang dialect (model ppEscZJiang): Epson's, with one cut for both, its own buzzer and
// QR code (ESC "Z"), no page mode, and only the legacy logo.
#include <string>

#include "devices/printer/dialects/escpos_epson.h"

namespace devices {

class TZOViEscZJiang : public TZOViEscPosEpson {
 public:
  explicit TZOViEscZJiang(TZOViPosPrinter& aOwner);

  // Only the legacy logo: KeyCode1 1 and KeyCode2 0, else
  // "EscZJiang apenas aceitas KeyCode1=1, KeyCode2=0".
  void ValidarKeyCodesLogo() override;
  // Raises "QRCode muito grande" for data its length field cannot hold.
  std::string ComandoQrCode(const std::string& aCodigo) override;
};

}  // namespace devices
