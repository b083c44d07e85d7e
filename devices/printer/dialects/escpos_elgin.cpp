/*
 * Overrides Bematech's QR code, drawer pulse and status reading, and leaves the rest of the
 * dialect to the base. The QR code and the drawer command are only built here from the current
 * settings, while the status is asked of the printer.
 */
#include "devices/printer/dialects/escpos_elgin.h"

#include <algorithm>
#include <exception>

#include "devices/printer/dialects/escpos_epson_bytes.h"
#include "devices/printer/dialects/escpos_status_bits.h"
#include "devices/printer/pos_printer.h"

namespace devices {

namespace {

using escpos::Byte;

const std::string kEnq = "\x05";
constexpr BitStatus kBitsStatus[] = {
    {0, 0, true, stOffLine},     {0, 1, false, stSemPapel},   {0, 2, false, stGavetaAberta},
    {0, 3, true, stTampaAberta}, {0, 4, false, stPoucoPapel},
};

}  // namespace

TZOViEscElgin::TZOViEscElgin(TZOViPosPrinter& aOwner) : TZOViEscBematech(aOwner) { SetModeloStr("EscElgin"); }

std::string TZOViEscElgin::ComandoQrCode(const std::string& aCodigo) {
  const TZOViConfigQRCode& qr = PosPrinter().ConfigQRCode();
  // The data is not counted: the final zero byte ends it.
  return "\x1do" + std::string{Byte(0), Byte(qr.LarguraModulo()), Byte(0), Byte(qr.Tipo())} + "\x1dk" + Byte(11) +
         LetraNivelQrCode(qr.ErrorLevel()) + "A," + aCodigo + Byte(0);
}

std::string TZOViEscElgin::ComandoGaveta(int) {
  const TZOViConfigGaveta& gaveta = PosPrinter().ConfigGaveta();
  // The command has one time byte, so the longer of the two settings is used, cut to its low 8
  // bits: 256 would become 0.
  return "\x1bvn" + std::string(1, Byte(std::max(gaveta.TempoON, gaveta.TempoOFF)));
}

void TZOViEscElgin::LerStatus(TZOViPosPrinterStatus& aStatus) {
  try {
    LerBitsStatus(PosPrinter(), kEnq, 1, 1, kBitsStatus, aStatus);
  } catch (const std::exception&) {
    aStatus.Include(stErroLeitura);
  }
}

char LetraNivelQrCode(int errorLevel) {
  switch (errorLevel) {
    case 1: return 'M';
    case 2: return 'Q';
    case 3: return 'H';
    default: return 'L';
  }
}

}  // namespace devices
