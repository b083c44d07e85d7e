#pragma once
// The GPrinter dialect (model ppEscGPrinter): Epson's with the buzzer of ESC "B".
#include "devices/printer/dialects/escpos_epson.h"

namespace devices {

class TZOViEscGPrinter : public TZOViEscPosEpson {
 public:
  explicit TZOViEscGPrinter(TZOViPosPrinter& aOwner);
};

}  // namespace devices
