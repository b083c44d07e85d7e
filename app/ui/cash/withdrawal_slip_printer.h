#pragma once
// The withdrawal slip on paper (TFrm_Impressao_Sangria): on the roll as every receipt is
// (app/ui/common/roll_receipt.h), Arial 13 pixels, one block from top to bottom: the time
// centred, the requesting operator and the authorising supervisor each above a signature
// line, the amount and the reason, whole over as many lines as it needs.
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
