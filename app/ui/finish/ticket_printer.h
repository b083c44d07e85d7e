#pragma once
// The non-fiscal ticket on paper: 85 x 300 mm, 2 mm margins, Arial, banded like the
// shop's report (title, item header, one band per item, summary), printed to the default
// printer or, when a file is named, written as a PDF. The product, its own description and
// the payment lines go on over as many lines as they need, so nothing is cut at the edge.
#include <QPainter>
#include <functional>
#include <string>

#include "app/core/finish/ticket.h"

namespace app {

// Paints `ticket` from the painter's origin, in report units of 1/96 inch, starting a new
// page through `newPage` when a band does not fit in `pageHeight` units.
void PaintTicket(QPainter& painter, const TicketData& ticket, double pageHeight, const std::function<void()>& newPage);

class QtTicketPrinter : public TicketPrinter {
 public:
  // Empty: the default printer; otherwise the PDF file to write.
  void SetPdfOutput(std::string path) { pdf_ = std::move(path); }
  void Imprimir(const TicketData& ticket) override;

 private:
  std::string pdf_;
};

}  // namespace app
