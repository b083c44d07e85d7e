/*
 * Starts from Epson's command set and then replaces just the buzzer command.
 */
#include "devices/printer/dialects/escpos_gprinter.h"

namespace devices {

TZOViEscGPrinter::TZOViEscGPrinter(TZOViPosPrinter& aOwner) : TZOViEscPosEpson(aOwner) {
  SetModeloStr("EscGPrinter");
  // The literal is split because "B" would otherwise be read as part of the hex escape.
  Cmd().Beep =
      "\x1b"
      "B"
      "\x01\x03";
}

}  // namespace devices
