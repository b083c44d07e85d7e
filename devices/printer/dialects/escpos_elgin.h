#pragma once
// The Elgin dialect (model ppEscVox): Bematech's, with Elgin's QR code (GS "o" and GS "k"
// 11), its drawer pulse and its one-byte status answer to ENQ.
#include <string>

#include "devices/printer/dialects/escpos_bematech.h"

namespace devices {

class TZOViEscElgin : public TZOViEscBematech {
 public:
  explicit TZOViEscElgin(TZOViPosPrinter& aOwner);

  std::string ComandoQrCode(const std::string& aCodigo) override;
  std::string ComandoGaveta(int numGaveta) override;
  // Status bits that cannot be read end as stErroLeitura; this never raises.
  void LerStatus(TZOViPosPrinterStatus& aStatus) override;
};

// The letter of a QR error-correction level: "M", "Q", "H" for 1, 2, 3; "L" for any other.
char LetraNivelQrCode(int errorLevel);

}  // namespace devices
