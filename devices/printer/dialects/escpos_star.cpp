/*
 * Builds Star's byte commands and reads the printer's state and self-description, leaving the rest
 * to the Epson base class. The constructor overwrites the buzzer entry of the command table. The
 * command overrides return strings, built from the owner's settings where they need them.
 * LerStatus and LerInfo talk to the printer instead: one runs two requests through the bit tables,
 * the other fills the info lines and joins them into text.
 */
#include "devices/printer/dialects/escpos_star.h"

#include <exception>

#include "devices/printer/dialects/escpos_epson_bytes.h"
#include "devices/printer/dialects/escpos_status_bits.h"
#include "devices/printer/pos_printer.h"

namespace devices {

namespace {

using escpos::Byte;

// GS "r" n: the paper sensors (1) and the drawer (2).
const std::string kPedidoPapel = "\x1dr\x01";
const std::string kPedidoGaveta = "\x1dr\x02";
// Either bit of a pair is enough for its state: 0x09 sets bits 0 and 3, so it reports both low
// paper and no paper.
constexpr BitStatus kBitsPapel[] = {
    {0, 0, false, stPoucoPapel}, {0, 1, false, stPoucoPapel}, {0, 2, false, stSemPapel}, {0, 3, false, stSemPapel}};
constexpr BitStatus kBitsGaveta[] = {{0, 0, false, stGavetaAberta}};
// The drawer pulse counts its off-time in units of this many of the setting's.
constexpr int kUnidadeTempoGaveta = 31;

}  // namespace

TZOViEscPosStar::TZOViEscPosStar(TZOViPosPrinter& aOwner) : TZOViEscPosEpson(aOwner) {
  SetModeloStr("EscPosStar");
  Cmd().Beep = "\x1b\x1d\x07" + std::string{Byte(1), Byte(2), Byte(5)};
}

std::string TZOViEscPosStar::ComandoPaginaCodigo(TZOViPosPaginaCodigo aPagCodigo) {
  return "\x1c." + TZOViEscPosEpson::ComandoPaginaCodigo(aPagCodigo);
}

std::string TZOViEscPosStar::ComandoGaveta(int) {
  const TZOViConfigGaveta& gaveta = PosPrinter().ConfigGaveta();
  // The division drops the remainder: a TempoOFF of 200 sends 6, and anything below 31 sends 0.
  // Neither the drawer number nor the on-time enters the command.
  return "\x10\x14" +
         std::string{Byte(1), Byte(gaveta.SinalInvertido ? 1 : 0), Byte(gaveta.TempoOFF / kUnidadeTempoGaveta)};
}

std::string TZOViEscPosStar::ComandoImprimirImagemRasterStr(const std::string& rasterStr, int aWidth, int) {
  return ComandoImagemColunas(PosPrinter(), rasterStr, aWidth, false);
}

void TZOViEscPosStar::LerStatus(TZOViPosPrinterStatus& aStatus) {
  TZOViPosPrinter& printer = PosPrinter();
  try {
    // Activation sits inside the try so that a port that fails to open also ends as stErroLeitura.
    // If the drawer request fails after the paper one succeeded, the paper states already added
    // stay.
    printer.SetAtivo(true);
    LerBitsStatus(printer, kPedidoPapel, 1, 1, kBitsPapel, aStatus);
    LerBitsStatus(printer, kPedidoGaveta, 1, 1, kBitsGaveta, aStatus);
  } catch (const std::exception&) {
    aStatus.Include(stErroLeitura);
  }
}

std::string TZOViEscPosStar::LerInfo() {
  TZOViPosPrinter& printer = PosPrinter();
  InfoLines().clear();
  if (!AdicionarTextosGsI()) return {};
  const std::string recursos = printer.TxRx("\x1dI2", 1);
  if (!recursos.empty()) {
    const int valor = static_cast<unsigned char>(recursos[0]);
    AdicionarInfo("Guilhotina", BitLigado(valor, 1));
    AdicionarInfo("Cheque", BitLigado(valor, 3));
    AdicionarInfo(" MICR", BitLigado(valor, 3));
  }
  return InfoComoTexto();
}

}  // namespace devices
