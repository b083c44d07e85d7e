#pragma once
// The empty report rlrGaveta: one blank page of 85 x 10 mm (2 mm margins) sent to the
// default printer without a dialog, for a drawer that the printer's driver kicks at every
// job; or, when a file is named, written there as a PDF.
#include <string>
#include <utility>

#include "app/core/peripherals/sale_drawer.h"

namespace app {

class QtDrawerPrintJob : public DrawerPrintJob {
 public:
  // Empty: the default printer; otherwise the PDF file to write.
  void SetPdfOutput(std::string path) { pdf_ = std::move(path); }
  void Imprimir() override;

 private:
  std::string pdf_;
};

}  // namespace app
