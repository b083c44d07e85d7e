#pragma once
// The ESC/P2 dialect of Epson's dot-matrix printers (model ppEscEpsonP2): a command table
// only. Condensed printing is their normal state; they have no bar codes, QR codes,
// justification, reverse printing, cutter, drawer, buzzer, stored logo nor page mode.
#include "devices/printer/pos_printer_class.h"

namespace devices {

class TZOViEscEpsonP2 : public TZOViPosPrinterClass {
 public:
  explicit TZOViEscEpsonP2(TZOViPosPrinter& aOwner);
};

}  // namespace devices
