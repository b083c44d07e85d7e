#pragma once
// The non-fiscal ticket on paper: on the roll as every receipt is
// (app/ui/common/roll_receipt.h), Arial, banded like the shop's report (title, item header,
// one band per item, summary), printed to the default
// printer or, when a file is named, written as a PDF. Each text is one line of plain text
// (util::OneLine), whatever the shop's data holds; the product, its own description and each
// payment line go on over as many lines as they need, so nothing is cut at the edge.
// The title keeps the logo's room only for a logo: a shop without one starts at the roll's head.
#include <string>

#include "app/core/finish/ticket.h"

namespace app {

class QtTicketPrinter : public TicketPrinter {
 public:
  // Empty: the default printer; otherwise the PDF file to write.
  void SetPdfOutput(std::string path) { pdf_ = std::move(path); }
  void Imprimir(const TicketData& ticket) override;

 private:
  std::string pdf_;
};

}  // namespace app
