#pragma once
// The Custom dialect (model ppCustomPos): Epson's, with italics in the print mode, its own
// cuts and QR code, pictures in 24-dot bands, only the legacy logo, no page mode nor buzzer,
// and its own information requests.
#include <string>

#include "devices/printer/dialects/escpos_epson.h"

namespace devices {

class TZOViEscCustomPos : public TZOViEscPosEpson {
 public:
  explicit TZOViEscCustomPos(TZOViPosPrinter& aOwner);

  std::string ComandoFonte(TZOViPosTipoFonte tipoFonte, bool ligar) override;
  // Raises "QRCode muito grande" for data its length field cannot hold.
  std::string ComandoQrCode(const std::string& aCodigo) override;
  std::string ComandoConfiguraModoPagina() override;
  // Only the legacy logo: KeyCode1 1 and KeyCode2 0, else
  // "Custom apenas aceitas KeyCode1=1, KeyCode2=0".
  void ValidarKeyCodesLogo() override;
  std::string ComandoImprimirImagemRasterStr(const std::string& rasterStr, int aWidth, int aHeight) override;
  // Not supported: raise.
  std::string ComandoGravarLogoRasterStr(const std::string& rasterStr, int aWidth, int aHeight) override;
  std::string ComandoApagarLogo() override;
  std::string LerInfo() override;
};

}  // namespace devices
