// Every receipt the checkout prints itself, written as PDF and read back with poppler's
// tools: the ticket, each of a withdrawal's two slips and the closing report, on the roll as
// the DANFCe is (on_the_roll.h), a text past the longest page over pages that long with the
// last as long as what is left.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/core/cash/tests/closing_day.h"
#include "app/ui/cash/closing_report_printer.h"
#include "app/ui/cash/withdrawal_slip_printer.h"
#include "app/ui/finish/tests/sample_ticket.h"
#include "app/ui/finish/ticket_printer.h"
#include "app/ui/tests/on_the_roll.h"

namespace {

using Files = std::vector<std::string>;

// A ticket with the shop's logo starts its text under the logo's room (80 of 96 per inch) and
// the margin; without one, at the head as every receipt does.
constexpr double kLogoRoomMm = 80 * 25.4 / 96 + 5;

// A ticket of `items` items, every other one with its own description, with figures as wide
// as their columns take.
app::TicketData Ticket(bool consumidor, int items) {
  app::TicketData ticket = finishtest::SampleTicket(consumidor);
  ticket.itens.clear();
  for (int i = 1; i <= items; ++i)
    ticket.itens.push_back({"PRODUTO " + std::to_string(i), i % 2 ? "" : "FATIA", "999,000", "99.999,99", "99.999,99"});
  ticket.pago = ticket.total = "99.999,99";
  return ticket;
}

class ReceiptsOnTheRollTest : public ClosingDayFixture {
 protected:
  ReceiptsOnTheRollTest() {
    SetNow(At(15, 3, 5));
    RecordDay();
  }

  app::TicketData WithLogo(app::TicketData ticket) {
    EXPECT_TRUE(finishtest::SaveLogo(shop.File("logo.bmp")));
    ticket.logo = shop.File("logo.bmp");
    return ticket;
  }

  Files TicketPdf(const app::TicketData& ticket) {
    app::QtTicketPrinter printer;
    printer.SetPdfOutput(shop.File("ticket.pdf"));
    printer.Imprimir(ticket);
    return {shop.File("ticket.pdf")};
  }

  // Both slips of a withdrawal, one print job each.
  Files SlipsPdf() {
    const app::WithdrawalSlip slip{"14/03/2026 10:00:00", "CAIXA1", "SUPERVISOR", "R$ 99.999,99",
                                   "DEPOSITO NO BANCO DO BRASIL DA AVENIDA PAULISTA, ENVELOPE 12345"};
    app::QtWithdrawalSlipPrinter printer;
    printer.SetPdfFolder(shop.Path());
    printer.Imprimir(slip);
    printer.Imprimir(slip);
    return {shop.File("SANGRIA-1.pdf"), shop.File("SANGRIA-2.pdf")};
  }

  Files ClosingPdf(const app::ClosingReport& report) {
    app::DialogParent janela;
    app::QtClosingReportPrinter printer{janela};
    printer.SalvarPdf(report, shop.File("fechamento.pdf"));
    return {shop.File("fechamento.pdf")};
  }

  app::ClosingReport Report() {
    return app::MontarFechamento(connection, operador, At(14, 0), app::CashSettings{true, "MODELO 8"});
  }
};

TEST_F(ReceiptsOnTheRollTest, EveryReceiptIsOnTheRollsWidthWithEachPageAsLongAsItsText) {
  app::ClosingReport longDay = Report();
  longDay.qCaixa_Grid.insert(longDay.qCaixa_Grid.end(), 2001, longDay.qCaixa_Grid.back());
  const struct {
    const char* name;
    std::function<Files()> print;
    std::size_t pages;
    double headMm;  // above the text
  } cases[] = {
      {"the default client's ticket", [&] { return TicketPdf(Ticket(true, 2)); }, 1, 5},
      {"a ticket with the client's address", [&] { return TicketPdf(Ticket(false, 2)); }, 1, 5},
      {"a ticket with the shop's logo", [&] { return TicketPdf(WithLogo(Ticket(false, 2))); }, 1, kLogoRoomMm},
      {"a sale past the longest page", [&] { return TicketPdf(Ticket(true, 600)); }, 2, 5},
      {"each of a withdrawal's two slips", [&] { return SlipsPdf(); }, 1, 5},
      {"the audited closing report", [&] { return ClosingPdf(Report()); }, 1, 5},
      {"a day of 2,001 movements past the longest page", [&] { return ClosingPdf(longDay); }, 2, 5},
  };
  for (const auto& c : cases) {
    for (const std::string& pdf : c.print())
      EXPECT_TRUE(pdftest::OnTheRoll(pdf, c.pages, c.headMm)) << c.name << ": " << pdf;
  }
}

}  // namespace
