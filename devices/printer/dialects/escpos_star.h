#pragma once
// The Star dialect (model ppEscPosStar): Epson's, with Star's buzzer, code pages selected
// after FS ".", its drawer pulse (DLE DC4), pictures in 24-dot bands without feeds, and its
// own status and information requests.
#include <string>

#include "devices/printer/dialects/escpos_epson.h"

namespace devices {

class TZOViEscPosStar : public TZOViEscPosEpson {
 public:
  explicit TZOViEscPosStar(TZOViPosPrinter& aOwner);

  // FS "." (leave the double-byte characters), then Epson's code page.
  std::string ComandoPaginaCodigo(TZOViPosPaginaCodigo aPagCodigo) override;
  std::string ComandoGaveta(int numGaveta) override;
  std::string ComandoImprimirImagemRasterStr(const std::string& rasterStr, int aWidth, int aHeight) override;
  // Status bits that cannot be read end as stErroLeitura; this never raises.
  void LerStatus(TZOViPosPrinterStatus& aStatus) override;
  // Empty when the printer does not tell its firmware.
  std::string LerInfo() override;
};

}  // namespace devices
