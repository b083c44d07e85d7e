#pragma once
// The withdrawal slip on paper (TFrm_Impressao_Sangria): 85 x 320 mm, 2 mm margins, Arial
// 13 pixels, one band from top to bottom: the time centred, the requesting operator and
// the authorising supervisor each above a signature line, the amount and the reason.
// Printed to the default printer or, when a folder is named, written there as a PDF per
// print job ("SANGRIA-1.pdf", "SANGRIA-2.pdf", ...).
#include <string>
#include <utility>

#include "app/core/cash/withdrawal_slip.h"

namespace app {

class QtWithdrawalSlipPrinter : public WithdrawalSlipPrinter {
 public:
  // Empty: the default printer.
  void SetPdfFolder(std::string folder) { pdfFolder_ = std::move(folder); }
  void Imprimir(const WithdrawalSlip& slip) override;

 private:
  std::string pdfFolder_;
  int jobs_ = 0;
};

}  // namespace app
