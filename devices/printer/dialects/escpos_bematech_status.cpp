// Bematech's status (GS 248 "1", five bytes) and information (GS 249 "'") requests.
#include <exception>

#include "devices/printer/dialects/escpos_bematech.h"
#include "devices/printer/dialects/escpos_epson_bytes.h"
#include "devices/printer/dialects/escpos_status_bits.h"
#include "devices/printer/pos_printer.h"

namespace devices {

namespace {

using escpos::Byte;

const std::string kPedidoStatus = "\x1d" + std::string{Byte(248), '1'};
// LerStatus and LerInfo both send the status request and must expect the same answer length.
constexpr std::uint8_t kTamanhoStatus = 5;
// Each entry starts with the byte of the answer and the bit in it. Several bits may lead to one
// status: bits 2 and 5 of the second byte both concern missing paper.
constexpr BitStatus kBitsStatus[] = {
    {0, 2, false, stImprimindo},  {0, 3, false, stOffLine},  {0, 4, false, stImprimindo},
    {1, 1, false, stPoucoPapel},  {1, 2, false, stSemPapel}, {1, 5, false, stSemPapel},
    {1, 4, true, stGavetaAberta}, {1, 6, false, stErro},     {1, 7, true, stTampaAberta},
};

// GS 249 "'" n: what the printer tells about itself.
std::string PedidoInfo(int n) { return "\x1d" + std::string{Byte(249), '\'', Byte(n)}; }

}  // namespace

void TZOViEscBematech::LerStatus(TZOViPosPrinterStatus& aStatus) {
  try {
    LerBitsStatus(PosPrinter(), kPedidoStatus, kTamanhoStatus, 2, kBitsStatus, aStatus);
  } catch (const std::exception&) {
    aStatus.Include(stErroLeitura);
  }
}

std::string TZOViEscBematech::LerInfo() {
  TZOViPosPrinter& printer = PosPrinter();
  // Lines of an earlier call are dropped, so repeated calls do not pile up. Unlike LerStatus, this
  // method lets an exception from a request reach the caller.
  InfoLines().clear();
  AdicionarInfo("Modelo", printer.TxRx(PedidoInfo(0), 10));
  AdicionarInfo("Serial", printer.TxRx(PedidoInfo(1)));
  AdicionarInfo("Firmware", printer.TxRx(PedidoInfo(3), 3));
  const std::string status = printer.TxRx(kPedidoStatus, kTamanhoStatus);
  // The size check protects the index. The bit is inverted: a third byte of 0x04 means no cutter.
  if (status.size() > 2) AdicionarInfo("Guilhotina", !BitLigado(static_cast<unsigned char>(status[2]), 2));
  return InfoComoTexto();
}

}  // namespace devices
