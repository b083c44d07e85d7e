#include "devices/printer/dialects/escpos_datecs.h"

#include <algorithm>
#include <exception>

#include "devices/printer/dialects/escpos_epson_bytes.h"
#include "devices/printer/dialects/escpos_logo_keycodes.h"
#include "devices/printer/pos_printer.h"
#include "util/strings.h"

namespace devices {

namespace {

using escpos::Byte;

// The largest module GS "Q" takes.
constexpr int kModuloMaximo = 14;
// ESC "Z": the model in 22 characters, then the firmware in 3.
constexpr int kTamanhoModelo = 22;
constexpr int kTamanhoFirmware = 3;

}  // namespace

TZOViEscDatecs::TZOViEscDatecs(TZOViPosPrinter& aOwner) : TZOViEscPosEpson(aOwner) {
  SetModeloStr("EscDatecs");
  Cmd().Beep = "\x07";
}

void TZOViEscDatecs::ValidarKeyCodesLogo() { ExigirKeyCodesLegado(PosPrinter().ConfigLogo(), ModeloStr()); }

std::string TZOViEscDatecs::ComandoQrCode(const std::string& aCodigo) {
  const TZOViConfigQRCode& qr = PosPrinter().ConfigQRCode();
  return "\x1dS" + std::string{Byte(0)} + "\x1dQ" +
         std::string{Byte(6), Byte(std::min(kModuloMaximo, qr.LarguraModulo())), Byte(qr.ErrorLevel() + 1)} +
         escpos::LE16QrCode(aCodigo.size()) + aCodigo;
}

std::string TZOViEscDatecs::LerInfo() {
  TZOViPosPrinter& printer = PosPrinter();
  InfoLines().clear();
  AdicionarInfo("Fabricante", std::string("Datecs"));
  const std::string identificacao = printer.TxRx("\x1bZ");
  AdicionarInfo("Modelo", util::Copy(identificacao, 1, kTamanhoModelo));
  AdicionarInfo("Firmware", util::Copy(identificacao, kTamanhoModelo + 1, kTamanhoFirmware));
  try {
    AdicionarInfo("Serial", printer.TxRx("\x1bN"));
  } catch (const std::exception&) {
    // A printer that does not tell its serial number has it left out.
  }
  AdicionarInfo("Guilhotina", std::string("0"));
  return InfoComoTexto();
}

}  // namespace devices
