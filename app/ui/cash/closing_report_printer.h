#pragma once
// The closing report on paper: both tickets on the roll as the DANFCe is, 80 mm wide with
// the text 7 mm from either side, the page as long as the text (a new page only past 200
// inches), Arial, rows from top to bottom: the shop, the title "Movimento do Caixa", the
// operator and the day; the movements; then the plain ticket's sales per payment method and
// its seven footer lines, or the audited ticket's sales and items with a discount, removed
// items, recorded against declared per method and its fourteen figures; both end with the
// fiscal line. Printed to the default printer, previewed in Qt's print preview over the
// window that asked for it (the count form, or the sale screen; printed from it, also by
// Ctrl+P or Enter on its print button, on the page it shows), or written as PDF.
#include <QPainter>
#include <functional>
#include <string>

#include "app/core/cash/closing_report_command.h"
#include "app/ui/common/dialog_parent.h"

namespace app {

// Paints `ticket` of `report` from the painter's origin in report units (1/96 inch),
// starting a new page through `newPage` when a row does not fit in `pageHeight` units.
void PaintClosingReport(QPainter& painter, const ClosingReport& report, ClosingTicket ticket, double pageHeight,
                        const std::function<void()>& newPage);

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
