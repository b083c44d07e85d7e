#pragma once
// The Datecs dialect (model ppEscDatecs): Epson's, with the bell as buzzer, its own QR code
// (GS "S" and GS "Q"), only the legacy logo, and its own information requests.
#include <string>

#include "devices/printer/dialects/escpos_epson.h"

namespace devices {

class TZOViEscDatecs : public TZOViEscPosEpson {
 public:
  explicit TZOViEscDatecs(TZOViPosPrinter& aOwner);

  // Only the legacy logo: KeyCode1 1 and KeyCode2 0, else
  // "EscDatecs apenas aceitas KeyCode1=1, KeyCode2=0".
  void ValidarKeyCodesLogo() override;
  // Raises "QRCode muito grande" for data its length field cannot hold.
  std::string ComandoQrCode(const std::string& aCodigo) override;
  std::string LerInfo() override;
};

}  // namespace devices
