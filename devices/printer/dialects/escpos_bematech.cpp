/*
 * Builds the printer's commands as byte strings. The constructor fills the table of fixed commands
 * that the base class works from, and the overrides compose those that depend on data or on the
 * printer's configuration. Initialisation puts the command-set selection ahead of the base class's
 * sequence. Storing and erasing the logo share one key-code check and one writing routine.
 */
#include "devices/printer/dialects/escpos_bematech.h"

#include <algorithm>

#include "devices/printer/dialects/escpos_epson.h"
#include "devices/printer/dialects/escpos_epson_bytes.h"
#include "devices/printer/dialects/escpos_logo_keycodes.h"
#include "devices/printer/pos_printer.h"

namespace devices {

namespace {

using escpos::Byte;

// These two must stay above kModoEscPos, which is built from them during start-up in order of
// definition.
const std::string kEsc = "\x1b";
const std::string kGs = "\x1d";
// Selects the ESC/POS command set of printers that also speak Bematech's own.
const std::string kModoEscPos = kGs + Byte(249) + Byte(32) + Byte(0);

}  // namespace

TZOViEscBematech::TZOViEscBematech(TZOViPosPrinter& aOwner) : TZOViPosPrinterClass(aOwner) {
  SetModeloStr("EscBematech");
  TZOViPosComandos& cmd = Cmd();
  cmd.Zera = kEsc + "@";
  cmd.EspacoEntreLinhasPadrao = kEsc + "2";
  cmd.EspacoEntreLinhas = kEsc + "3";
  // Clears the print mode, then sends the same bytes as DesligaCondensado and DesligaItalico,
  // which are separate commands here.
  cmd.FonteNormal = kEsc + "!" + Byte(0) + kEsc + "H" + kEsc + "5";
  cmd.FonteA = kEsc + "H";
  cmd.FonteB = kEsc + "\x0f";
  cmd.LigaNegrito = kEsc + "E";
  cmd.DesligaNegrito = kEsc + "F";
  cmd.LigaExpandido = kEsc + "W" + Byte(1);
  cmd.DesligaExpandido = kEsc + "W" + Byte(0);
  cmd.LigaAlturaDupla = kEsc + "d" + Byte(1);
  cmd.DesligaAlturaDupla = kEsc + "d" + Byte(0);
  cmd.LigaSublinhado = kEsc + "-" + Byte(1);
  cmd.DesligaSublinhado = kEsc + "-" + Byte(0);
  cmd.LigaItalico = kEsc + "4";
  cmd.DesligaItalico = kEsc + "5";
  // Same bytes as FonteB, and switching it off sends those of FonteA, so condensed print and font
  // B are one state.
  cmd.LigaCondensado = kEsc + "\x0f";
  cmd.DesligaCondensado = kEsc + "H";
  cmd.AlinhadoEsquerda = kEsc + "a" + Byte(0);
  cmd.AlinhadoCentro = kEsc + "a" + Byte(1);
  cmd.AlinhadoDireita = kEsc + "a" + Byte(2);
  cmd.CorteTotal = kEsc + "w";
  cmd.CorteParcial = kEsc + "m";
  cmd.Beep = kEsc + "(A" + Byte(4) + Byte(0) + Byte(1) + Byte(2) + Byte(1) + Byte(0);
  TagsNaoSuportadas() = {"<msi>", "<code128c>", "<mp>"};
}

std::string TZOViEscBematech::ComandoCodBarras(const std::string& aTag, const std::string& aCodigo) {
  const TZOViECFConfigBarras& barras = PosPrinter().ConfigBarras();
  return ComandoBarrasCode128(aTag, aCodigo, barras.MostrarCodigo, barras.Altura, barras.LarguraLinha);
}

std::string TZOViEscBematech::ComandoQrCode(const std::string& aCodigo) {
  const TZOViConfigQRCode& qr = PosPrinter().ConfigQRCode();
  // The module width is doubled for this command: 4 is sent as 8. The length counts the data
  // alone, so 300 bytes are declared as 300.
  return kGs + "kQ" + Byte(qr.ErrorLevel()) + Byte(qr.LarguraModulo() * 2) + Byte(0) + Byte(1) +
         escpos::LE16QrCode(aCodigo.size()) + aCodigo;
}

std::string TZOViEscBematech::ComandoPaginaCodigo(TZOViPosPaginaCodigo aPagCodigo) {
  int tabela = 0;
  switch (aPagCodigo) {
    case pc437: tabela = 3; break;
    case pc850: tabela = 2; break;
    case pc860: tabela = 4; break;
    case pcUTF8: tabela = 8; break;
    // These pages have no table number here; the empty command leaves the printer's current page
    // in place.
    case pcNone:
    case pc852:
    case pc1252: return {};
  }
  return kEsc + "t" + Byte(tabela);
}

std::string TZOViEscBematech::ComandoGaveta(int numGaveta) {
  const TZOViConfigGaveta& gaveta = PosPrinter().ConfigGaveta();
  // The command has one time byte, so the longer of the two times is used: 50 and 200 give 200.
  const int tempo = std::max(gaveta.TempoON, gaveta.TempoOFF);
  return kEsc + Byte(numGaveta < 2 ? 118 : 128) + Byte(tempo);
}

// The selection has to come first, so that the printer reads the commands after it as ESC/POS.
std::string TZOViEscBematech::ComandoInicializa() { return kModoEscPos + TZOViPosPrinterClass::ComandoInicializa(); }

std::string TZOViEscBematech::ComandoImprimirImagemRasterStr(const std::string& rasterStr, int aWidth, int) {
  return ComandoImagemColunas(PosPrinter(), rasterStr, aWidth, true);
}

std::string TZOViEscBematech::ComandoLogo() {
  const TZOViConfigLogo& logo = PosPrinter().ConfigLogo();
  // With KeyCode2 at 0, KeyCode1 alone gives the position; otherwise both codes form the number.
  const int posicao = logo.KeyCode2 != 0 ? KeyCodesComoNumero(logo, 1) : ConverterKeyCode(logo.KeyCode1);
  // Each factor can only double: X 2 with Y 1 gives 1, X 1 with Y 2 gives 2, and 3 with 3 gives 3.
  const int modo = (logo.FatorX > 1 ? 1 : 0) + (logo.FatorY > 1 ? 2 : 0);
  // The braces make a string of two bytes; parentheses would be read as a count and a character.
  return "\x1cp" + std::string{Byte(posicao), Byte(modo)};
}

std::string TZOViEscBematech::ComandoGravarLogoRasterStr(const std::string& rasterStr, int aWidth, int aHeight) {
  // Checked before anything is built, so unsupported key codes raise and yield no command.
  ExigirKeyCodesLegado(PosPrinter().ConfigLogo(), "Bematech");
  return ComandoGravarLogoFSq(rasterStr, aWidth, aHeight, 1);
}

std::string TZOViEscBematech::ComandoApagarLogo() {
  ExigirKeyCodesLegado(PosPrinter().ConfigLogo(), "Bematech");
  // Erasing is done by storing an empty picture, with width and height given as 1, in place of the
  // logo.
  return ComandoGravarLogoFSq({}, 1, 1, 1);
}

}  // namespace devices
