// The ticket written as a PDF and read back with poppler's tools: the page, the bands of
// the default client and of a client with an address, the logo's room, a description longer
// than its line and a long sale over several pages.
#include "app/ui/finish/ticket_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/core/tests/odd_descriptions.h"
#include "app/ui/finish/tests/sample_ticket.h"
#include "app/ui/tests/pdf_text.h"
#include "testsupport/temp_dir.h"

namespace {

app::TicketData Ticket(bool consumidor) { return finishtest::SampleTicket(consumidor); }

std::string Printed(const app::TicketData& ticket, const std::string& file) {
  app::QtTicketPrinter printer;
  printer.SetPdfOutput(file);
  printer.Imprimir(ticket);
  return pdftest::Text(file);
}

TEST(TicketPrinter, TheDefaultClientsTicketStopsAtTheBuyersName) {
  testsupport::TempDir folder;
  const std::string text = Printed(Ticket(true), folder.File("ticket.pdf"));
  for (const char* expected :
       {"MERCADINHO BOA VISTA", "1133334444", "31/01/2026 10:30:00", "CONSUMIDOR", "Descrição", "Valor", "Qtd", "Total",
        "ARROZ BRANCO TIPO 1 BOA VISTA 1KG", "16,20", "32,40", "FATIA DE BOLO DE FUBÁ COM GOIABADA",
        "PGTO: DINHEIRO - R$: 10,00", "PGTO: PIX - R$: 27,40", "Pago:", "Troco:", "TOTAL:", "37,40"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  EXPECT_EQ(text.find("RUA DO COMÉRCIO"), std::string::npos) << text;
  EXPECT_EQ(pdftest::InfoField(folder.File("ticket.pdf"), "Pages"), "1");
}

TEST(TicketPrinter, AnyOtherClientsTicketShowsTheAddress) {
  testsupport::TempDir folder;
  const std::string text = Printed(Ticket(false), folder.File("ticket.pdf"));
  for (const char* expected : {"JOSÉ DA SILVA", "RUA DO COMÉRCIO, 45", "SÃO PAULO", "11955554444"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
}

// The first line of text stands under the logo's room (its 80 units and a line) when the shop
// has a logo, and at the roll's 2 mm head when it has none or its file is no picture.
TEST(TicketPrinter, TheLogosRoomIsKeptOnlyForALogo) {
  constexpr double kPointsPerMm = 72 / 25.4;
  constexpr double kHeadMm = 2;
  constexpr double kLogoRoomMm = (80 + 1) * 25.4 / 96;
  testsupport::TempDir folder;
  ASSERT_TRUE(finishtest::SaveLogo(folder.File("logo.bmp")));
  std::ofstream(folder.File("texto.bmp")) << "no picture";
  const struct {
    const char* name;
    std::string logo;
    double headMm;  // above the first line
  } cases[] = {
      {"a shop with a logo", folder.File("logo.bmp"), kHeadMm + kLogoRoomMm},
      {"a shop without one", "", kHeadMm},
      {"a logo file that is no picture", folder.File("texto.bmp"), kHeadMm},
  };
  for (const auto& c : cases) {
    app::TicketData ticket = Ticket(true);
    ticket.logo = c.logo;
    Printed(ticket, folder.File("ticket.pdf"));
    const std::vector<pdftest::Page> pages = pdftest::Pages(folder.File("ticket.pdf"));
    ASSERT_EQ(pages.size(), 1u) << c.name;
    ASSERT_FALSE(pages[0].words.empty()) << c.name;
    double top = pages[0].height;
    for (const pdftest::Word& word : pages[0].words) top = std::min(top, word.yMin);
    EXPECT_NEAR(top / kPointsPerMm, c.headMm, 0.5) << c.name;
  }
}

std::string WithoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

// Whether every word of `page` stands inside the printable width (2 mm margins) and apart
// from every other; names the first that does not.
::testing::AssertionResult InsideAndApart(const pdftest::Page& page) {
  constexpr double kMargin = 2 * 72 / 25.4;
  constexpr double kTolerance = 0.5;
  for (std::size_t i = 0; i < page.words.size(); ++i) {
    const pdftest::Word& a = page.words[i];
    if (a.xMin < kMargin - kTolerance || a.xMax > page.width - kMargin + kTolerance)
      return ::testing::AssertionFailure() << "\"" << a.text << "\" from " << a.xMin << " to " << a.xMax << " pt";
    for (std::size_t j = i + 1; j < page.words.size(); ++j) {
      const pdftest::Word& b = page.words[j];
      const double across = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
      const double down = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
      if (across > kTolerance && down > kTolerance)
        return ::testing::AssertionFailure() << "\"" << a.text << "\" over \"" << b.text << "\"";
    }
  }
  return ::testing::AssertionSuccess();
}

// A product's name or its own description longer than the line goes on over the next lines,
// whole, inside the printable width, pushing down what is under it.
TEST(TicketPrinter, ADescriptionLongerThanItsLineGoesOnToTheNext) {
  const std::string kLong = "ACUCAR CRISTAL REFINADO UNIAO PREMIUM EXTRA FINO PACOTE 500G";
  const std::string kOneWord = "CAIXADESOMPORTATILBLUETOOTHCOMRADIOFMEENTRADAUSBPRETAMODELOX1";
  const struct {
    const char* name;
    app::TicketItem item;
    std::string whole;
  } cases[] = {
      {"a long name", {kLong, "", "1,000", "16,20", "16,20"}, kLong},
      {"a long name over its own description", {kLong, "FATIA DE BOLO", "1,000", "16,20", "16,20"}, kLong},
      {"the generic product's long description, as its name and its own description",
       {kLong + " " + kLong, kLong + " " + kLong, "1,000", "16,20", "16,20"},
       kLong + kLong},
      {"a word wider than the line", {kOneWord, "", "1,000", "16,20", "16,20"}, kOneWord},
  };
  for (const auto& c : cases) {
    testsupport::TempDir folder;
    app::TicketData ticket = Ticket(true);
    ticket.itens = {c.item, {"ARROZ BRANCO TIPO 1 BOA VISTA 1KG", "", "2,000", "16,20", "32,40"}};
    Printed(ticket, folder.File("ticket.pdf"));
    const std::vector<pdftest::Page> pages = pdftest::Pages(folder.File("ticket.pdf"));
    ASSERT_EQ(pages.size(), 1u) << c.name;
    std::string words;
    for (const pdftest::Word& word : pages[0].words) words += word.text;
    EXPECT_NE(words.find(WithoutBlanks(c.whole)), std::string::npos) << c.name << "\n" << words;
    EXPECT_TRUE(InsideAndApart(pages[0])) << c.name;
  }
}

// A product's name, its own description and the buyer's name print as one line of plain text
// each, whatever they hold: no line break, control or direction character; markup as written.
TEST(TicketPrinter, TheShopsDataPrintsAsOneLineOfPlainText) {
  for (const saletest::OddDescription& odd : saletest::OddDescriptions()) {
    testsupport::TempDir folder;
    app::TicketData ticket = Ticket(false);
    ticket.colNome = odd.stored;
    ticket.itens = {{odd.stored, "", "1,000", "5,00", "5,00"}, {"BOLO CASEIRO", odd.stored, "1,000", "5,00", "5,00"}};
    const std::string text = WithoutBlanks(Printed(ticket, folder.File("ticket.pdf")));
    const std::string shown = WithoutBlanks(odd.shown);
    int lines = 0;
    for (std::size_t at = text.find(shown); at != std::string::npos; at = text.find(shown, at + 1)) ++lines;
    EXPECT_EQ(lines, 3) << odd.name << "\n" << text;
  }
}

// Past the longest page (200 inches) the ticket goes on over another page.
TEST(TicketPrinter, ALongSaleGoesOnOverMorePages) {
  testsupport::TempDir folder;
  app::TicketData ticket = Ticket(true);
  ticket.itens.clear();
  for (int i = 1; i <= 600; ++i) ticket.itens.push_back({"PRODUTO " + std::to_string(i), "", "1,000", "1,00", "1,00"});
  const std::string text = Printed(ticket, folder.File("longo.pdf"));
  for (const char* expected : {"PRODUTO 1\n", "PRODUTO 600\n", "TOTAL:"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  EXPECT_EQ(pdftest::InfoField(folder.File("longo.pdf"), "Pages"), "2");
}

TEST(TicketPrinter, AnUnwritableFileIsAFailure) {
  testsupport::TempDir folder;
  app::QtTicketPrinter printer;
  printer.SetPdfOutput(folder.File("nao/existe/ticket.pdf"));
  EXPECT_THROW(printer.Imprimir(Ticket(true)), std::runtime_error);
}

}  // namespace
