#pragma once
// The Sunmi dialect (model ppEscSunmi): Epson's, with font A selected at reset, font B and
// condensed printing sharing the print mode's bit 0, italics in bit 6, code pages selected
// after FS ".", a QR code without the model, pictures in 24-dot bands without feeds, no
// stored logos, and its own information requests.
#include <string>

#include "devices/printer/dialects/escpos_epson.h"

namespace devices {

class TZOViEscSunmi : public TZOViEscPosEpson {
 public:
  explicit TZOViEscSunmi(TZOViPosPrinter& aOwner);

  std::string ComandoFonte(TZOViPosTipoFonte tipoFonte, bool ligar) override;
  // FS "." (leave the double-byte characters), then Epson's code page.
  std::string ComandoPaginaCodigo(TZOViPosPaginaCodigo aPagCodigo) override;
  std::string ComandoImprimirImagemRasterStr(const std::string& rasterStr, int aWidth, int aHeight) override;
  std::string ComandoQrCode(const std::string& aCodigo) override;
  // No stored logos: nothing.
  std::string ComandoLogo() override;
  std::string ComandoGravarLogoRasterStr(const std::string& rasterStr, int aWidth, int aHeight) override;
  std::string ComandoApagarLogo() override;
  // Empty when the printer does not tell its firmware.
  std::string LerInfo() override;
};

}  // namespace devices
