// Every receipt the checkout prints itself, written as PDF and read back with poppler's
// tools: the ticket, each of a withdrawal's two slips and the closing report, on the roll as
// the DANFCe is (on_the_roll.h), a text past the longest page over pages that long with the
// last as long as what is left; and the same receipts printed on a roll printer's driver
// queue of a private CUPS spooler, whose output holds every page of the PDF.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/cash/tests/closing_day.h"
#include "app/ui/cash/closing_report_printer.h"
#include "app/ui/cash/withdrawal_slip_printer.h"
#include "app/ui/finish/tests/sample_ticket.h"
#include "app/ui/finish/ticket_printer.h"
#include "app/ui/tests/on_the_roll.h"
#include "app/ui/tests/pdf_text.h"
#include "testsupport/cups_server.h"
#include "testsupport/tcp_listener.h"
#include "util/files.h"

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

// The pages of `pdfs` one after the other, each with its length and its words.
std::vector<pdftest::Page> PagesOf(const Files& pdfs) {
  std::vector<pdftest::Page> pages;
  for (const std::string& pdf : pdfs) {
    for (pdftest::Page& page : pdftest::Pages(pdf)) pages.push_back(std::move(page));
  }
  return pages;
}

// Whether `printed` has the pages of `pdfs`, each as long, with the same words in the same
// order. A driver's page is as wide and long as its paper size in whole points.
::testing::AssertionResult SamePages(const Files& printed, const Files& pdfs) {
  const std::vector<pdftest::Page> paper = PagesOf(printed);
  const std::vector<pdftest::Page> expected = PagesOf(pdfs);
  if (paper.size() != expected.size())
    return ::testing::AssertionFailure() << paper.size() << " pages printed of " << expected.size();
  for (std::size_t i = 0; i < paper.size(); ++i) {
    const auto failure = [i] { return ::testing::AssertionFailure() << "page " << i + 1 << ": "; };
    if (std::abs(paper[i].height - expected[i].height) > 1)
      return failure() << paper[i].height << " points long, not " << expected[i].height;
    if (paper[i].words.size() != expected[i].words.size())
      return failure() << paper[i].words.size() << " words printed of " << expected[i].words.size();
    for (std::size_t w = 0; w < paper[i].words.size(); ++w) {
      if (paper[i].words[w].text != expected[i].words[w].text)
        return failure() << "\"" << paper[i].words[w].text << "\" printed for \"" << expected[i].words[w].text << "\"";
    }
  }
  return ::testing::AssertionSuccess();
}

// The receipts printed on the default printer, a roll printer's driver queue: its driver
// applies a job's paper size to every page of the job and makes the job's copies.
class ReceiptsThroughADriverTest : public ReceiptsOnTheRollTest {
 protected:
  static constexpr const char* kQueue = "Rolo";
  // The same printer on a queue that makes two copies of a job that names no copy count.
  static constexpr const char* kTwoCopiesQueue = "RoloDuasVias";
  static constexpr int kPrintWaitMs = 20000;

  // What the printer received for each job `print` sent to `queue`, the default printer while
  // it prints (the user's LPDEST), each job's PDF in a file.
  Files Printed(const char* queue, const std::function<void()>& print) {
    const std::size_t queued = spooler.Jobs(queue).size();
    const std::size_t before = printer.Connections().size();
    setenv("LPDEST", queue, 1);
    print();
    unsetenv("LPDEST");
    const std::size_t jobs = spooler.Jobs(queue).size() - queued;
    if (!spooler.WaitForCompletedJobs(queue, queued + jobs, kPrintWaitMs) ||
        !printer.WaitForClosedConnections(before + jobs, kPrintWaitMs))
      return {};
    const std::vector<std::string> received = printer.Connections();
    Files files;
    for (std::size_t job = before; job < before + jobs; ++job) {
      files.push_back(shop.File("job-" + std::to_string(job + 1) + ".pdf"));
      util::WriteFileAtomic(files.back(), received.at(job));
    }
    return files;
  }

  testsupport::TcpListener printer;
  const std::string printerUri = "socket://127.0.0.1:" + std::to_string(printer.Port());
  testsupport::CupsServer spooler{
      {{kQueue, printerUri, true, true, true}, {kTwoCopiesQueue, printerUri, true, false, true, 2}}};
};

// Each receipt reaches the paper whole, every page as long as its PDF has it: a receipt past
// the longest page in one job per page length, a one-page receipt in one job; on a queue of
// two copies, the whole receipt and then the whole receipt again.
TEST_F(ReceiptsThroughADriverTest, EveryPageOfEveryReceiptReachesThePaperWhole) {
  const app::TicketData longSale = Ticket(true, 600);
  const app::WithdrawalSlip slip{"14/03/2026 10:00:00", "CAIXA1", "SUPERVISOR", "R$ 99.999,99", "DEPOSITO"};
  const struct {
    const char* name;
    const char* queue;
    std::function<Files()> pdf;
    std::function<void()> print;
    std::size_t jobs;
  } cases[] = {
      {"a sale past the longest page", kQueue, [&] { return TicketPdf(longSale); },
       [&] { app::QtTicketPrinter().Imprimir(longSale); }, 2},
      {"a sale past the longest page on a queue of two copies", kTwoCopiesQueue,
       [&] {
         const Files once = TicketPdf(longSale);
         return Files{once.front(), once.front()};
       },
       [&] { app::QtTicketPrinter().Imprimir(longSale); }, 4},
      {"a withdrawal slip", kQueue,
       [&] {
         app::QtWithdrawalSlipPrinter slips;
         slips.SetPdfFolder(shop.Path());
         slips.Imprimir(slip);
         return Files{shop.File("SANGRIA-1.pdf")};
       },
       [&] { app::QtWithdrawalSlipPrinter().Imprimir(slip); }, 1},
  };
  for (const auto& c : cases) {
    const Files printed = Printed(c.queue, c.print);
    EXPECT_EQ(printed.size(), c.jobs) << c.name;
    EXPECT_TRUE(SamePages(printed, c.pdf())) << c.name;
  }
}

}  // namespace
