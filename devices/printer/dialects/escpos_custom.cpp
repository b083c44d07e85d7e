/*
 * Adjusts the Epson dialect it derives from. The base constructor runs first, so this one replaces
 * or empties entries of a table already filled. Text styles go through the print-mode bits, the QR
 * code is composed here, and the two commands that would change the stored logo raise an
 * exception.
 */
#include "devices/printer/dialects/escpos_custom.h"

#include <algorithm>

#include "devices/printer/dialects/escpos_epson_bytes.h"
#include "devices/printer/dialects/escpos_logo_keycodes.h"
#include "devices/printer/dialects/escpos_page_mode_tags.h"
#include "devices/printer/pos_printer.h"

namespace devices {

namespace {

using escpos::Byte;

const std::string kEsc = "\x1b";
const std::string kGs = "\x1d";
// Epson's print-mode bits, italics in bit 6.
constexpr BitModoImpressao kBitsFonte[] = {{ftCondensado, 0}, {ftNegrito, 3}, {ftAlturaDupla, 4},
                                           {ftExpandido, 5},  {ftItalico, 6}, {ftSublinhado, 7}};

}  // namespace

TZOViEscCustomPos::TZOViEscCustomPos(TZOViPosPrinter& aOwner) : TZOViEscPosEpson(aOwner) {
  SetModeloStr("EscCustomPos");
  TZOViPosComandos& cmd = Cmd();
  cmd.CorteTotal = kEsc + "i";
  cmd.CorteParcial = kEsc + "m";
  // Emptied entries send nothing in place of the Epson commands. Italics and condensed print lose
  // their own commands because ComandoFonte sets them through kBitsFonte.
  cmd.Beep.clear();
  cmd.ImprimePagina.clear();
  cmd.LigaModoPagina.clear();
  cmd.DesligaModoPagina.clear();
  cmd.LigaItalico.clear();
  cmd.DesligaItalico.clear();
  cmd.LigaCondensado.clear();
  cmd.DesligaCondensado.clear();
  // The assignment discards the inherited list, so the page-mode tags must be added after it.
  TagsNaoSuportadas() = {"<msi>", "</beep>"};
  AcrescentarTagsModoPagina(TagsNaoSuportadas());
}

std::string TZOViEscCustomPos::ComandoFonte(TZOViPosTipoFonte tipoFonte, bool ligar) {
  // One byte carries all the styles, so they combine by adding bits: bold (8) with underline (128)
  // is 136.
  return ComandoFonteModoImpressao(tipoFonte, ligar, kBitsFonte);
}

std::string TZOViEscCustomPos::ComandoQrCode(const std::string& aCodigo) {
  const TZOViConfigQRCode& qr = PosPrinter().ConfigQRCode();
  const std::string qrFuncao = kGs + "(k";
  // The 3 is the length of what follows: "1", the function letter and one parameter.
  const std::string funcao3 = qrFuncao + Byte(3) + Byte(0) + "1";
  // The settings come first, then the data is stored, and "Q1" prints it last. Storing counts the
  // three bytes "1P1" as well, so 10 bytes of data are declared as 13. A module width below 2 is
  // raised to 2.
  return funcao3 + "A" + Byte(qr.Tipo() == 2 ? 0 : 1) + funcao3 + "B" + Byte(std::max(2, qr.LarguraModulo())) +
         funcao3 + "E" + Byte(qr.ErrorLevel()) + qrFuncao + escpos::LE16QrCode(aCodigo.size() + 3) + "1P1" + aCodigo +
         funcao3 + "Q1";
}

std::string TZOViEscCustomPos::ComandoConfiguraModoPagina() { return {}; }

void TZOViEscCustomPos::ValidarKeyCodesLogo() { ExigirKeyCodesLegado(PosPrinter().ConfigLogo(), "Custom"); }

std::string TZOViEscCustomPos::ComandoImprimirImagemRasterStr(const std::string& rasterStr, int aWidth, int) {
  return ComandoImagemColunas(PosPrinter(), rasterStr, aWidth, true);
}

// Raising tells the caller that nothing was stored, which an empty command would hide.
std::string TZOViEscCustomPos::ComandoGravarLogoRasterStr(const std::string&, int, int) {
  throw EPosPrinterException("Comando GravarLogoRasterStr ainda não suportado na CustomPos");
}

std::string TZOViEscCustomPos::ComandoApagarLogo() {
  throw EPosPrinterException("Comando ApagarLogo ainda não suportado na CustomPos");
}

}  // namespace devices
