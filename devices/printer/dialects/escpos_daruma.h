#pragma once
// The Daruma dialect (model ppEscDaruma): its own command table, bar codes (ESC "b"), QR
// code (ESC 129), logo and drawer, a status read in two one-byte answers, and a
// configuration at activation: the printer tells its model and paper width, and gets the
// configuration command that matches its character width.
#include <string>

#include "devices/printer/pos_printer_class.h"

namespace devices {

class TZOViEscDaruma : public TZOViPosPrinterClass {
 public:
  explicit TZOViEscDaruma(TZOViPosPrinter& aOwner);

  // On a port that answers (serial, TCP, hook): reads the printer's information, takes its
  // columns and character width and sends the configuration command at once. A printer that
  // does not answer makes it raise the port's read error.
  void Configurar() override;
  // The configuration command for the narrow characters until Configurar has sent one,
  // then the line spacing and code page.
  std::string ComandoInicializa() override;
  std::string ComandoCodBarras(const std::string& aTag, const std::string& aCodigo) override;
  // Raises "QRCode muito grande" for data its length field cannot hold.
  std::string ComandoQrCode(const std::string& aCodigo) override;
  std::string ComandoLogo() override;
  std::string ComandoGaveta(int numGaveta) override;
  // Status bits that cannot be read end as stErroLeitura; this never raises.
  void LerStatus(TZOViPosPrinterStatus& aStatus) override;
  std::string LerInfo() override;

  bool Configurado() const { return configurado_; }

 private:
  bool configurado_ = false;
};

}  // namespace devices
