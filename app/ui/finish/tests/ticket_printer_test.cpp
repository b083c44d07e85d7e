// The ticket written as a PDF and read back with poppler's tools: the page, the bands of
// the default client and of a client with an address, and a long sale over several pages.
#include "app/ui/finish/ticket_printer.h"

#include <gtest/gtest.h>

#include "app/ui/tests/pdf_text.h"
#include "testsupport/temp_dir.h"

namespace {

app::TicketData Ticket(bool consumidor) {
  app::TicketData ticket;
  ticket.razaoSocial = "MERCADINHO BOA VISTA";
  ticket.telefone = "1133334444";
  ticket.cupPedido = "57";
  ticket.dtaEmissao = "31/01/2026 10:30:00";
  ticket.colNome = consumidor ? "CONSUMIDOR" : "JOSÉ DA SILVA";
  ticket.endereco = "RUA DO COMÉRCIO, 45";
  ticket.cidade = "SÃO PAULO";
  ticket.fone = "11955554444";
  ticket.defaultClient = consumidor;
  ticket.itens = {{"ARROZ BRANCO TIPO 1 BOA VISTA 1KG", "", "2,000", "16,20", "32,40"},
                  {"BOLO CASEIRO", "FATIA DE BOLO DE FUBÁ COM GOIABADA", "1,000", "5,00", "5,00"}};
  ticket.paymentLines = {"PGTO: DINHEIRO - R$: 10,00", "PGTO: PIX - R$: 27,40"};
  ticket.pago = "37,40";
  ticket.troco = "0,00";
  ticket.total = "37,40";
  return ticket;
}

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
  EXPECT_EQ(pdftest::InfoField(folder.File("ticket.pdf"), "Page size"), "241 x 850 pts");  // 85 x 300 mm
  EXPECT_EQ(pdftest::InfoField(folder.File("ticket.pdf"), "Pages"), "1");
}

TEST(TicketPrinter, AnyOtherClientsTicketShowsTheAddress) {
  testsupport::TempDir folder;
  const std::string text = Printed(Ticket(false), folder.File("ticket.pdf"));
  for (const char* expected : {"JOSÉ DA SILVA", "RUA DO COMÉRCIO, 45", "SÃO PAULO", "11955554444"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
}

TEST(TicketPrinter, ALongSaleGoesOnOverMorePages) {
  testsupport::TempDir folder;
  app::TicketData ticket = Ticket(true);
  ticket.itens.clear();
  for (int i = 1; i <= 60; ++i) ticket.itens.push_back({"PRODUTO " + std::to_string(i), "", "1,000", "1,00", "1,00"});
  const std::string text = Printed(ticket, folder.File("longo.pdf"));
  for (const char* expected : {"PRODUTO 1\n", "PRODUTO 60\n", "TOTAL:"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  EXPECT_EQ(pdftest::InfoField(folder.File("longo.pdf"), "Pages"), "3");  // 25, 28 and 7 items
}

TEST(TicketPrinter, AnUnwritableFileIsAFailure) {
  testsupport::TempDir folder;
  app::QtTicketPrinter printer;
  printer.SetPdfOutput(folder.File("nao/existe/ticket.pdf"));
  EXPECT_THROW(printer.Imprimir(Ticket(true)), std::runtime_error);
}

}  // namespace
