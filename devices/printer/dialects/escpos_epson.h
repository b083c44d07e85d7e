#pragma once
// The Epson ESC/POS dialect (model ppEscPosEpson) and the base of the dialects of printers
// that speak ESC/POS with their own variations. Beside the command table it builds the print
// mode from the whole font record, Epson's bar codes and QR codes, code pages, the drawer
// pulse, page mode, stored logos (graphics memory addressed by two key codes, or the legacy
// single logo when KeyCode2 is 0), raster pictures, and reads the real-time status and the
// printer's information.
#include <cstdint>
#include <span>
#include <string>

#include "devices/printer/pos_printer_class.h"

namespace devices {

class TZOViPosPrinter;

// One bit of the print mode (ESC !) and the attribute that sets it.
struct BitModoImpressao {
  TZOViPosTipoFonte fonte;
  int bit;
};

class TZOViEscPosEpson : public TZOViPosPrinterClass {
 public:
  explicit TZOViEscPosEpson(TZOViPosPrinter& aOwner);

  std::string ComandoFonte(TZOViPosTipoFonte tipoFonte, bool ligar) override;
  std::string ComandoCodBarras(const std::string& aTag, const std::string& aCodigo) override;
  // Raises "QRCode muito grande" for data its length field cannot hold.
  std::string ComandoQrCode(const std::string& aCodigo) override;
  std::string ComandoPaginaCodigo(TZOViPosPaginaCodigo aPagCodigo) override;
  std::string ComandoGaveta(int numGaveta) override;
  std::string ComandoConfiguraModoPagina() override;
  std::string ComandoPosicionaModoPagina(const TZOViPoint& aPoint) override;
  // Status bits that cannot be read end as stErroLeitura; this never raises.
  void LerStatus(TZOViPosPrinterStatus& aStatus) override;
  std::string LerInfo() override;
  std::string ComandoImprimirImagemRasterStr(const std::string& rasterStr, int aWidth, int aHeight) override;
  std::string ComandoLogo() override;
  std::string ComandoGravarLogoRasterStr(const std::string& rasterStr, int aWidth, int aHeight) override;
  std::string ComandoApagarLogo() override;
  // Both key codes within 32..126, for the graphics memory.
  virtual void ValidarKeyCodesLogo();

 protected:
  // An attribute that has a bit in `bits` gives the print mode (ESC !) of the printer's font
  // record with the change asked for applied, then reverse printing and italics when they
  // are on; any other attribute gives its entry of the command table.
  std::string ComandoFonteModoImpressao(TZOViPosTipoFonte tipoFonte, bool ligar,
                                        std::span<const BitModoImpressao> bits);
  // Adds "Firmware", "Fabricante", "Modelo" and "Serial" from GS I "A" to "D", each answer
  // read up to a 0 byte; false, with nothing asked after it, when the firmware comes empty.
  bool AdicionarTextosGsI();

 private:
  bool LogoLegado() const;
};

// Epson's bar code (GS k, the data counted): "<upca>", "<upce>", "<ean13>", "<ean8>",
// "<code39>", "<inter>", "<codabar>", "<code93>", "<code128>" with its subsets "a", "b" and
// "c" (digit pairs packed one per byte), "<msi>"; any other tag gives the data as text.
// Width 0 is 2, else held within 1..4; height 0 is 50, else held within 1..255.
std::string ComandoBarrasEscPos(const std::string& aTag, const std::string& aCodigo, bool mostrarCodigo, int altura,
                                int larguraLinha);
// The same for printers that take Code 128 without the subset prefix.
std::string ComandoBarrasCode128(const std::string& aTag, const std::string& aCodigo, bool mostrarCodigo, int altura,
                                 int larguraLinha);
// The raster in bands of 24 dots (ESC *), line spacing 16 meanwhile, a line feed after each
// band with `pularLinha`.
std::string ComandoImagemColunas(TZOViPosPrinter& printer, const std::string& rasterStr, int aWidth, bool pularLinha);
// The digits "0".."9" become the values 0..9; any other byte stays.
std::uint8_t ConverterKeyCode(std::uint8_t keyCode);
// Stores the single legacy logo (FS q); a key other than 1 raises.
std::string ComandoGravarLogoFSq(const std::string& rasterStr, int aWidth, int aHeight, std::uint8_t keyCode);
// Raises `nome` + " deve estar entre 32 a 126" outside that range.
void ValidarKeyCode(int value, const std::string& nome);

}  // namespace devices
