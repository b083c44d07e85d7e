/*
 * Narrows Epson's dialect to what these printers accept. The constructor edits the command table
 * and blanks the page-mode commands together with their tags, while the overrides check the logo
 * key codes and build a QR code in a single command.
 */
#include "devices/printer/dialects/escpos_zjiang.h"

#include <algorithm>

#include "devices/printer/dialects/escpos_elgin.h"
#include "devices/printer/dialects/escpos_epson_bytes.h"
#include "devices/printer/dialects/escpos_logo_keycodes.h"
#include "devices/printer/dialects/escpos_page_mode_tags.h"
#include "devices/printer/pos_printer.h"

namespace devices {

namespace {

using escpos::Byte;

// The largest module ESC "Z" takes.
constexpr int kModuloMaximo = 8;

}  // namespace

TZOViEscZJiang::TZOViEscZJiang(TZOViPosPrinter& aOwner) : TZOViEscPosEpson(aOwner) {
  SetModeloStr("EscZJiang");
  TZOViPosComandos& cmd = Cmd();
  // This copies the text as it is now; a later change to CorteParcial would not reach CorteTotal.
  cmd.CorteTotal = cmd.CorteParcial;
  cmd.Beep =
      "\x1b"
      "B" +
      std::string{Byte(1), Byte(3)};
  cmd.LigaModoPagina.clear();
  cmd.DesligaModoPagina.clear();
  cmd.ImprimePagina.clear();
  AcrescentarTagsModoPagina(TagsNaoSuportadas());
}

void TZOViEscZJiang::ValidarKeyCodesLogo() { ExigirKeyCodesLegado(PosPrinter().ConfigLogo(), ModeloStr()); }

std::string TZOViEscZJiang::ComandoQrCode(const std::string& aCodigo) {
  const TZOViConfigQRCode& qr = PosPrinter().ConfigQRCode();
  // A configured module width of 12 is sent as 8, while 5 stays 5.
  const std::string parametros{Byte(0), LetraNivelQrCode(qr.ErrorLevel()),
                               Byte(std::min(kModuloMaximo, qr.LarguraModulo()))};
  // The length goes ahead of the data, low byte first: 300 bytes are announced as 44, 1.
  return "\x1bZ" + parametros + escpos::LE16QrCode(aCodigo.size()) + aCodigo;
}

}  // namespace devices
