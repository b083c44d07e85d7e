#pragma once
// The Diebold dialect (model ppEscDiebold): Epson's, with italics, Code 128 without the
// subset prefix, the QR code sent with ESC, its own logo command, and no information reads.
#include <string>

#include "devices/printer/dialects/escpos_epson.h"

namespace devices {

class TZOViEscDiebold : public TZOViEscPosEpson {
 public:
  explicit TZOViEscDiebold(TZOViPosPrinter& aOwner);

  std::string ComandoCodBarras(const std::string& aTag, const std::string& aCodigo) override;
  // Raises "QRCode muito grande" for data its length field cannot hold.
  std::string ComandoQrCode(const std::string& aCodigo) override;
  std::string ComandoLogo() override;
  // Only the maker: these printers are not asked.
  std::string LerInfo() override;
};

}  // namespace devices
