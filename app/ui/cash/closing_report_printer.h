#pragma once
// The closing report on paper: both tickets on the roll as every receipt is
// (app/ui/common/roll_receipt.h), Arial, rows from top to bottom: the shop, the title
// "Movimento do Caixa", the operator and the day; the movements; then the plain ticket's
// sales per payment method and its seven footer lines, or the audited ticket's sales and
// items with a discount, removed items, recorded against declared per method and its
// fourteen figures; both end with the fiscal line. A text longer than its cell, a product's
// or a payment method's name, goes on over the cell's next lines, whole. Printed to the default printer, previewed in
// Qt's print preview over the window that asked for it (the count form, or the sale screen; printed from it, also by
// Ctrl+P or Enter on its print button, on the page it shows), or written as PDF.
#include <string>

#include "app/core/cash/closing_report_command.h"
#include "app/ui/common/dialog_parent.h"

namespace app {

class QtClosingReportPrinter : public ClosingReportPrinter {
 public:
  explicit QtClosingReportPrinter(const DialogParent& parent) : parent_(parent) {}

  // Throws when there is no default printer or the job cannot start.
  void Imprimir(const ClosingReport& report, ClosingTicket ticket) override;
  void Visualizar(const ClosingReport& report) override;
  // Throws when the file cannot be written.
  void SalvarPdf(const ClosingReport& report, const std::string& arquivo) override;

 private:
  const DialogParent& parent_;
};

}  // namespace app
