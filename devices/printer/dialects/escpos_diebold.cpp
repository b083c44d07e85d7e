/*
 * Builds the Diebold commands that differ from Epson's. The base constructor fills the command
 * table first, and this one then overwrites entries of it. The command methods read the printer's
 * settings at each call and only return bytes.
 */
#include "devices/printer/dialects/escpos_diebold.h"

#include <algorithm>

#include "devices/printer/dialects/escpos_epson_bytes.h"
#include "devices/printer/dialects/escpos_logo_keycodes.h"
#include "devices/printer/pos_printer.h"

namespace devices {

namespace {

using escpos::Byte;

const std::string kEsc = "\x1b";
// The highest logo position of GS "09".
constexpr int kUltimoLogo = 9;

}  // namespace

TZOViEscDiebold::TZOViEscDiebold(TZOViPosPrinter& aOwner) : TZOViEscPosEpson(aOwner) {
  SetModeloStr("EscDiebold");
  TZOViPosComandos& cmd = Cmd();
  cmd.DesligaExpandido = kEsc + "!" + Byte(0);
  cmd.LigaItalico = kEsc + "4";
  cmd.DesligaItalico = kEsc + "5";
  // Replaces the base list instead of adding to it, so the italic tags barred there are accepted
  // here.
  TagsNaoSuportadas() = {"<msi>", "<code128c>"};
}

std::string TZOViEscDiebold::ComandoCodBarras(const std::string& aTag, const std::string& aCodigo) {
  const TZOViECFConfigBarras& barras = PosPrinter().ConfigBarras();
  return ComandoBarrasCode128(aTag, aCodigo, barras.MostrarCodigo, barras.Altura, barras.LarguraLinha);
}

std::string TZOViEscDiebold::ComandoQrCode(const std::string& aCodigo) {
  TZOViPosPrinter& printer = PosPrinter();
  const TZOViConfigQRCode& qr = printer.ConfigQRCode();
  const std::string qrFuncao = kEsc + "(k";
  // The count of 3 covers the "1" and the two bytes that each use appends.
  const std::string funcao3 = qrFuncao + Byte(3) + Byte(0) + "1";
  return funcao3 + "B" + (printer.Alinhamento() == alEsquerda ? '0' : '1') + funcao3 + "C" + Byte(qr.LarguraModulo()) +
         funcao3 + "E" + Byte('0' + qr.ErrorLevel()) + qrFuncao + escpos::LE16QrCode(aCodigo.size() + 3) + "1P0" +
         aCodigo + funcao3 + "Q0";
}

std::string TZOViEscDiebold::ComandoLogo() {
  // The literal is split because a hex escape takes in every hex digit after it and would swallow
  // the 0 and the 9.
  return "\x1d"
         "09" +
         std::string(1, Byte(std::min(KeyCodesComoNumero(PosPrinter().ConfigLogo(), 0), kUltimoLogo)));
}

std::string TZOViEscDiebold::LerInfo() {
  InfoLines().clear();
  AdicionarInfo("Fabricante", std::string("Diebold"));
  return InfoComoTexto();
}

}  // namespace devices
