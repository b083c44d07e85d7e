#pragma once
// The Bematech dialect (model ppEscBematech) and the base of Elgin's: ESC/POS with its own
// command table, Code 128 without the subset prefix, its own QR code, code pages and drawer
// pulse, an initialisation that first selects the ESC/POS command set, pictures in 24-dot
// bands, the single legacy logo, and its own status and information requests.
#include <string>

#include "devices/printer/pos_printer_class.h"

namespace devices {

class TZOViEscBematech : public TZOViPosPrinterClass {
 public:
  explicit TZOViEscBematech(TZOViPosPrinter& aOwner);

  std::string ComandoCodBarras(const std::string& aTag, const std::string& aCodigo) override;
  // Raises "QRCode muito grande" for data its length field cannot hold.
  std::string ComandoQrCode(const std::string& aCodigo) override;
  std::string ComandoPaginaCodigo(TZOViPosPaginaCodigo aPagCodigo) override;
  std::string ComandoGaveta(int numGaveta) override;
  std::string ComandoInicializa() override;
  std::string ComandoImprimirImagemRasterStr(const std::string& rasterStr, int aWidth, int aHeight) override;
  std::string ComandoLogo() override;
  // The legacy logo only: KeyCode1 1 and KeyCode2 0, else
  // "Bematech apenas aceitas KeyCode1=1, KeyCode2=0".
  std::string ComandoGravarLogoRasterStr(const std::string& rasterStr, int aWidth, int aHeight) override;
  std::string ComandoApagarLogo() override;
  // Status bits that cannot be read end as stErroLeitura; this never raises.
  void LerStatus(TZOViPosPrinterStatus& aStatus) override;
  std::string LerInfo() override;
};

}  // namespace devices
