// F2 on the demo shop, without a window: the sale row, its receivables, the ticket or the
// NFC-e, the stock and the next sale, with the payments screen answered by a script.
#include "app/core/finish/sale_finisher.h"

#include <gtest/gtest.h>

#include "app/core/tests/sale_end_fixture.h"

namespace {

// Runs F2 from end to end: a script plays the operator on the payments screen, the finisher writes
// the sale, and the checks read the database back. Ending a sale opens the next one, so its key
// must be noted beforehand.
class SaleFinisherTest : public SaleEndFixture {
 protected:
  // The table and the condition become part of the SQL text; values go through the parameters, in
  // the order of the question marks.
  std::int64_t Count(const char* table, const char* where, const db::Params& params) {
    return connection.Execute(std::string("SELECT COUNT(*) AS n FROM ") + table + " WHERE " + where, params)(0, "N")
        .AsInteger();
  }
};

// The figures are 2 x 16.20 + 10.94 = 43.34, and 50.00 in cash leaves 6.66 of change.
TEST_F(SaleFinisherTest, ACashSaleWithChangeEndsInATicketWithItsStockAndTheNextSale) {
  AddItem(1, "16.2", 2);
  AddItem(2, "10.94", 1);
  const int sale = screen.venda.cupId;
  ASSERT_EQ(screen.total, Money("43.34"));
  PayWith("DINHEIRO", "50,00");
  prompter.answers = {true};  // Imprimir Cupom?
  finisher.btnF2Click();

  EXPECT_EQ(prompter.questions, std::vector<std::string>{"Imprimir Cupom?"});
  EXPECT_TRUE(prompter.errors.empty()) << prompter.errors[0];
  // The NFC-e settings are read once even for a sale that ends in a ticket.
  EXPECT_EQ(nfce.settingsReads, 1);
  EXPECT_TRUE(nfce.prints.empty());
  const db::ResultSet row = SaleRow(sale);
  EXPECT_EQ(row(0, "CUP_STATUS").AsString(), "Emitido");
  EXPECT_EQ(row(0, "CLI_ID").AsInteger(), 1);
  EXPECT_EQ(row(0, "PAG_ID").AsInteger(), 1);
  EXPECT_EQ(row(0, "CUP_DTA_CADASTRO").AsDateTime(), util::DateTime::Encode(2026, 1, 31));
  EXPECT_EQ(row(0, "CUP_DTA_EMISSAO").AsDateTime(), util::DateTime::Encode(2026, 1, 31, 10, 30));
  EXPECT_EQ(row(0, "CUP_TOT_MERCADORIA").AsCurrency(), Money("43.34"));
  EXPECT_EQ(row(0, "CUP_TOT_DESCONTO").AsCurrency(), Money("0"));
  EXPECT_EQ(row(0, "CUP_TOT_CUPOM").AsCurrency(), Money("43.34"));
  // The sale row records the money handed over and its change; the receivable below holds only the
  // 43.34 that stays in the shop.
  EXPECT_EQ(row(0, "CUP_TOT_RECEBIDO").AsCurrency(), Money("50"));
  EXPECT_EQ(row(0, "CUP_TOT_TROCO").AsCurrency(), Money("6.66"));

  const db::ResultSet receivables = Receivables(sale);
  ASSERT_EQ(receivables.RowCount(), 1u);
  EXPECT_EQ(receivables(0, "CRE_PAGAMENTO").AsString(), "DINHEIRO");
  EXPECT_EQ(receivables(0, "CRE_PARCELA").AsString(), "1");
  EXPECT_EQ(receivables(0, "CRE_VLR_RECEBER").AsCurrency(), Money("43.34"));
  EXPECT_EQ(receivables(0, "CRE_VLR_TITULO").AsCurrency(), Money("43.34"));
  EXPECT_EQ(receivables(0, "CRE_STATUS").AsString(), "Baixado");
  EXPECT_EQ(receivables(0, "CRE_TITULO").AsString(), std::to_string(sale));
  EXPECT_EQ(receivables(0, "CRE_DTA_VENCIMENTO").AsDateTime(), util::DateTime::Encode(2026, 1, 31));
  EXPECT_EQ(receivables(0, "VEN_ID").AsInteger(), 1);
  EXPECT_EQ(receivables(0, "CLI_ID").AsInteger(), 1);

  ASSERT_EQ(tickets.printed.size(), 1u);
  const app::TicketData& ticket = tickets.printed[0];
  // The payment's line shows the amount registered, while pago and troco show what was handed over
  // and given back.
  EXPECT_EQ(ticket.paymentLines, std::vector<std::string>{"PGTO: DINHEIRO - R$: 43,34"});
  EXPECT_EQ(ticket.pago, "50,00");
  EXPECT_EQ(ticket.troco, "6,66");
  EXPECT_EQ(ticket.total, "43,34");
  EXPECT_TRUE(ticket.defaultClient);
  EXPECT_EQ(timing->Elapsed(), std::chrono::milliseconds(1500));

  EXPECT_EQ(Stock(1), 238);
  EXPECT_EQ(Stock(2), 24);
  // Both items are settled, and each leaves one movement in the product history, tied to the sale
  // by the text "ID " and its key.
  EXPECT_EQ(Count("item_nfce", "cup_id = ? AND icu_status = 'Baixado'", {sale}), 2);
  EXPECT_EQ(Count("historico_produto", "his_registro = ?", {"ID " + std::to_string(sale)}), 2);
  // A greater key shows that the next sale is open already; it must start without total, items or
  // approved cards.
  EXPECT_GT(screen.venda.cupId, sale);
  EXPECT_EQ(screen.total, util::Currency());
  EXPECT_FALSE(screen.TemItens());
  EXPECT_TRUE(screen.approvedCards.empty());
}

TEST_F(SaleFinisherTest, ASplitPaymentWritesEveryInstallment) {
  AddItem(900, "150", 1);
  const int sale = screen.venda.cupId;
  // Set before F2, because the finisher runs it when it opens the payments screen. Its last step
  // must close the screen, by F2 or Esc.
  payments.script = [this](app::PaymentScreen& tela) {
    Tick(tela, "DINHEIRO", "50");
    Tick(tela, "CREDIARIO", "100,00", "3");
    tela.Finalizar1Click();
  };
  prompter.answers = {false};
  finisher.btnF2Click();
  const db::ResultSet receivables = Receivables(sale);
  struct Row {
    const char* method;
    const char* installment;
    const char* value;
    util::DateTime due;
    const char* status;
  };
  const Row expected[] = {
      {"DINHEIRO", "1", "50", util::DateTime::Encode(2026, 1, 31), "Baixado"},
      {"CREDIARIO", "1", "33.33", util::DateTime::Encode(2026, 1, 31), "Em Aberto"},
      {"CREDIARIO", "2", "33.33", util::DateTime::Encode(2026, 3, 31), "Em Aberto"},
      {"CREDIARIO", "3", "33.34", util::DateTime::Encode(2026, 4, 30), "Em Aberto"},
  };
  // Key order is the order of writing: the cash first, as ticked, then the three installments,
  // with the odd cent on the last.
  ASSERT_EQ(receivables.RowCount(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(receivables(i, "CRE_PAGAMENTO").AsString(), expected[i].method);
    EXPECT_EQ(receivables(i, "CRE_PARCELA").AsString(), expected[i].installment);
    EXPECT_EQ(receivables(i, "CRE_VLR_RECEBER").AsCurrency(), Money(expected[i].value));
    EXPECT_EQ(receivables(i, "CRE_DTA_VENCIMENTO").AsDateTime(), expected[i].due);
    EXPECT_EQ(receivables(i, "CRE_STATUS").AsString(), expected[i].status);
  }
  EXPECT_EQ(SaleRow(sale)(0, "PAG_ID").AsInteger(), 5);  // the method written last
  EXPECT_TRUE(tickets.printed.empty());                  // "Imprimir Cupom?" answered No
  EXPECT_GT(screen.venda.cupId, sale);
}

TEST_F(SaleFinisherTest, ACardLineIsChargedTheAmountDueAndEndsInAnNfce) {
  SetConfig("nfce_ativar_tef", "T");
  AddItem(1, "16.2", 2);
  AddItem(2, "10.94", 1);
  const int sale = screen.venda.cupId;
  payments.script = [this](app::PaymentScreen& tela) {
    Tick(tela, "DINHEIRO", "10");
    // 100 is typed, but after 10 in cash only 33.34 of the 43.34 is due, and that is what the host
    // is asked for.
    Tick(tela, "DEBITO", "100");
    tela.Finalizar1Click();
  };
  prompter.answers = {false};
  finisher.btnF2Click();
  ASSERT_EQ(tef.payments.size(), 1u);
  EXPECT_EQ(tef.payments[0].valor, Money("33.34"));
  EXPECT_EQ(nfce.prints, std::vector<bool>{false});  // issued although the print was declined
  EXPECT_TRUE(tickets.printed.empty());
  const db::ResultSet receivables = Receivables(sale);
  ASSERT_EQ(receivables.RowCount(), 2u);
  // Written at the approval, so first; 33.34 plus the operator's 1.2 %.
  EXPECT_EQ(receivables(0, "CRE_PAGAMENTO").AsString(), "DEBITO");
  // 33.34 x 1.012 = 33.74008, rounded to the cent.
  EXPECT_EQ(receivables(0, "CRE_VLR_RECEBER").AsCurrency(), Money("33.74"));
  EXPECT_EQ(receivables(1, "CRE_VLR_RECEBER").AsCurrency(), Money("10"));
  const db::ResultSet row = SaleRow(sale);
  // The operator's percentage raises the receivable but not what the buyer paid: 10.00 + 33.34.
  EXPECT_EQ(row(0, "CUP_TOT_RECEBIDO").AsCurrency(), Money("43.34"));
  EXPECT_EQ(row(0, "CUP_TOT_TROCO").AsCurrency(), Money("0"));
  EXPECT_GT(screen.venda.cupId, sale);
}

// Each line is 3 x 0.335 = 1.005, rounded up to 1.01, so the sale is 3.03. Adding the unrounded
// lines would give 3.015 and leave the two totals a cent or so apart, showing as change or as an
// amount due.
TEST_F(SaleFinisherTest, WeighedLinesThatRoundUpArePaidExactly) {
  for (int i = 0; i < 3; ++i) AddItem(902, "3", 0.335);
  const int sale = screen.venda.cupId;
  EXPECT_EQ(screen.total, Money("3.03"));
  payments.script = [this](app::PaymentScreen& tela) {
    EXPECT_EQ(tela.edtTotal, Money("3.03"));
    Tick(tela, "PIX", "3,03");
    EXPECT_EQ(tela.edtTotal_Pagamentos, util::Currency());
    EXPECT_EQ(tela.edtTroco, util::Currency());
    tela.Finalizar1Click();
  };
  prompter.answers = {false};
  finisher.btnF2Click();
  const db::ResultSet row = SaleRow(sale);
  EXPECT_EQ(row(0, "CUP_TOT_CUPOM").AsCurrency(), Money("3.03"));
  EXPECT_EQ(row(0, "CUP_TOT_RECEBIDO").AsCurrency(), Money("3.03"));
  EXPECT_EQ(Receivables(sale)(0, "CRE_VLR_RECEBER").AsCurrency(), Money("3.03"));
  // The stock falls by the exact weight, 3 x 0.335, whatever the rounding of the money, and it may
  // go below zero.
  EXPECT_DOUBLE_EQ(Stock(902), -1.005);
}

TEST_F(SaleFinisherTest, APromotionalDiscountReachesTheSaleRowWithTheSalesOwnDiscount) {
  connection.Execute("UPDATE pagamentos SET pag_desconto_promo = 'T' WHERE pag_descricao = 'PIX'");
  AddItem(907, "20", 3);
  AddItem(1, "16.2", 1);
  screen.totalDesconto = Money("1.2");
  // Brings the discount just set into the total before F2 uses it.
  screen.calcular_total();
  const int sale = screen.venda.cupId;
  payments.script = [this](app::PaymentScreen& tela) {
    Tick(tela, "DINHEIRO", "10");
    Tick(tela, "PIX", "38");  // 75.00 less 27.00 of promotion: 48.00
    tela.Finalizar1Click();
  };
  prompter.answers = {false};
  finisher.btnF2Click();
  const db::ResultSet row = SaleRow(sale);
  EXPECT_EQ(row(0, "CUP_TOT_MERCADORIA").AsCurrency(), Money("76.2"));
  EXPECT_EQ(row(0, "CUP_TOT_DESCONTO").AsCurrency(), Money("28.2"));
  EXPECT_EQ(row(0, "CUP_TOT_CUPOM").AsCurrency(), Money("48"));
  EXPECT_EQ(row(0, "CUP_TOT_RECEBIDO").AsCurrency(), Money("48"));
  const db::ResultSet receivables = Receivables(sale);
  ASSERT_EQ(receivables.RowCount(), 2u);
  // The receivables add up to the discounted total, 10 + 38, so the promotion is not charged to
  // the buyer through them.
  EXPECT_EQ(receivables(0, "CRE_VLR_RECEBER").AsCurrency() + receivables(1, "CRE_VLR_RECEBER").AsCurrency(),
            Money("48"));
}

// The sale row and its receivables are kept or dropped together. The failure is placed in the
// middle, after the cash and the first installment, so that rows already written have to be
// undone.
TEST_F(SaleFinisherTest, AFailureAmongTheReceivablesWritesNothingAndKeepsTheScreenOpen) {
  connection.Execute("CREATE EXCEPTION E_TESTE 'falha no meio do financeiro'");
  // Fires on the update, because a receivable is first inserted by its procedure and then filled
  // in; the second installment is the one refused.
  connection.Execute(
      "CREATE TRIGGER RECEBER_TESTE FOR RECEBER BEFORE UPDATE AS BEGIN "
      "IF (NEW.CRE_PARCELA = '2') THEN EXCEPTION E_TESTE; END");
  AddItem(900, "150", 1);
  const int sale = screen.venda.cupId;
  bool stayedOpen = false;
  payments.script = [&](app::PaymentScreen& tela) {
    Tick(tela, "DINHEIRO", "50");
    Tick(tela, "CREDIARIO", "100", "3");
    tela.Finalizar1Click();
    // F2 failed to write, so the screen must not have asked to close.
    stayedOpen = !tela.TakeCloseRequest();
    // Since F2 left the screen open, the script has to leave it by Esc.
    tela.VoltarTela1Click();
  };
  finisher.btnF2Click();
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(prompter.errors.size(), 1u);
  // Only the start is compared; the database's own message follows it.
  EXPECT_EQ(prompter.errors[0].rfind("Falha na Leitura dos Pagamentos - ", 0), 0u) << prompter.errors[0];
  EXPECT_EQ(Receivables(sale).RowCount(), 0u);
  const db::ResultSet row = SaleRow(sale);
  // The status was never stored: the row is still that of a sale in progress.
  EXPECT_TRUE(row(0, "CUP_STATUS").IsNull());
  EXPECT_EQ(row(0, "CUP_TOT_CUPOM").AsCurrency(), util::Currency());
  EXPECT_EQ(screen.venda.cupId, sale);
  EXPECT_EQ(Count("item_nfce", "cup_id = ? AND icu_status = 'Pendente'", {sale}), 1);
  // "Imprimir Cupom?" comes only after the payments are written.
  EXPECT_TRUE(prompter.questions.empty());
}

TEST_F(SaleFinisherTest, EscOnThePaymentsScreenLeavesTheSaleOpenAndUnwritten) {
  AddItem(1, "16.2", 1);
  const int sale = screen.venda.cupId;
  payments.script = [this](app::PaymentScreen& tela) {
    Tick(tela, "DINHEIRO", "16,20");
    tela.VoltarTela1Click();
  };
  // Throws away any focus request still pending, so that the one checked below comes from the
  // return after Esc.
  screen.TakeFocusRequest();
  finisher.btnF2Click();
  EXPECT_EQ(screen.venda.cupId, sale);
  EXPECT_EQ(screen.venda.status, "Emitido");  // the row's values of F2 wait in memory
  // The database still has the sale without a status, although the copy in memory already says
  // "Emitido".
  EXPECT_TRUE(SaleRow(sale)(0, "CUP_STATUS").IsNull());
  EXPECT_EQ(Receivables(sale).RowCount(), 0u);
  EXPECT_EQ(Stock(1), 240);
  EXPECT_EQ(screen.TakeFocusRequest(), EntryField::Codigo);
  EXPECT_TRUE(prompter.questions.empty());
}

// issuesNfce, not the document, decides for an NFC-e. The print answer then decides whether a
// ticket comes out, or goes along to the NFC-e, which is issued either way. A document without an
// NFC-e prints nothing even after a Yes, but the sale ends all the same.
TEST_F(SaleFinisherTest, WhatEndsTheSaleByDocumentAndAnswer) {
  struct Case {
    const char* name;
    const char* document;
    bool nfce;
    bool print;
    bool ticket;
    std::vector<bool> nfcePrints;
  };
  const Case cases[] = {
      {"no document, print", "", false, true, true, {}},
      {"no document, no print", "", false, false, false, {}},
      {"NFC-e without buyer, print", "", true, true, false, {true}},
      {"NFC-e without buyer, no print", "", true, false, false, {false}},
      {"NFC-e with buyer, no print", "52998224725", true, false, false, {false}},
      {"document without NFC-e", "52998224725", false, true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tickets.printed.clear();
    nfce.prints.clear();
    AddItem(1, "16.2", 1);
    const int sale = screen.venda.cupId;
    // Read anew for each case, as each sale that ends takes one unit.
    const double stock = Stock(1);
    screen.lblDocumento = c.document;
    screen.issuesNfce = c.nfce;
    PayWith("DINHEIRO", "16,20");
    prompter.answers = {c.print};
    finisher.btnF2Click();
    EXPECT_EQ(tickets.printed.size(), c.ticket ? 1u : 0u);
    EXPECT_EQ(nfce.prints, c.nfcePrints);
    EXPECT_EQ(Stock(1), stock - 1);
    EXPECT_GT(screen.venda.cupId, sale);
    EXPECT_EQ(SaleRow(sale)(0, "CUP_STATUS").AsString(), "Emitido");
  }
  EXPECT_TRUE(prompter.errors.empty());
}

// A refused and an unsent NFC-e are treated alike: the sale stays open with its items pending, and
// a second F2 can end it in a ticket. An authorised sale goes first in each round, so a result
// remembered from it would show up here as a false success.
TEST_F(SaleFinisherTest, AnNfceNotAuthorisedReturnsToTheOpenSale) {
  for (const app::NfceOutcome result : {app::NfceOutcome::NotAuthorised, app::NfceOutcome::NotSent}) {
    SCOPED_TRACE(static_cast<int>(result));
    // The sale before was authorised: its outcome is not this one's.
    nfce.result = app::NfceOutcome::Authorised;
    AddItem(1, "16.2", 1);
    screen.issuesNfce = true;
    PayWith("DINHEIRO", "16,20");
    finisher.btnF2Click();
    prompter.errors.clear();

    AddItem(1, "16.2", 1);
    const int sale = screen.venda.cupId;
    const double stock = Stock(1);
    screen.lblDocumento = "52998224725";
    screen.issuesNfce = true;
    nfce.result = result;
    // The cash script set for the sale before still answers the payments screen.
    finisher.btnF2Click();
    EXPECT_EQ(prompter.errors, std::vector<std::string>{"Falha ao Emitir NFCe!"});
    EXPECT_EQ(screen.venda.cupId, sale);
    // The document and the NFC-e decision are dropped together, which is what lets the next F2 end
    // in a ticket.
    EXPECT_TRUE(screen.lblDocumento.empty());
    EXPECT_FALSE(screen.issuesNfce);
    // Stock moves only once the sale has really ended, so the failed attempt must not have taken a
    // unit.
    EXPECT_EQ(Stock(1), stock);
    EXPECT_EQ(Count("item_nfce", "cup_id = ? AND icu_status = 'Pendente'", {sale}), 1);
    // The payment was written before the NFC-e was tried, and its row stays until the next F2
    // replaces it.
    EXPECT_EQ(Receivables(sale).RowCount(), 1u);

    // The second F2 pays again, replacing the first run's receivables, and ends in a ticket.
    PayWith("PIX", "16,20");
    prompter.answers = {true};
    finisher.btnF2Click();
    const db::ResultSet receivables = Receivables(sale);
    // One row, not two: the cash of the failed run was removed when PIX was written.
    ASSERT_EQ(receivables.RowCount(), 1u);
    EXPECT_EQ(receivables(0, "CRE_PAGAMENTO").AsString(), "PIX");
    EXPECT_EQ(tickets.printed.size(), 1u);
    EXPECT_EQ(Stock(1), stock - 1);
    EXPECT_GT(screen.venda.cupId, sale);
    prompter.errors.clear();
    tickets.printed.clear();
  }
}

// The sale is 16.20 + 10.94 = 27.14, paid by cards of 20.00 and 7.14 over three openings of the
// screen. What a host has charged must survive both Esc and a failed NFC-e, while other payments
// are replaced.
TEST_F(SaleFinisherTest, AnApprovedCardIsKeptWhenTheSaleIsReopened) {
  SetConfig("nfce_ativar_tef", "T");
  AddItem(1, "16.2", 1);
  AddItem(2, "10.94", 1);
  const int sale = screen.venda.cupId;
  payments.script = [this](app::PaymentScreen& tela) {
    Tick(tela, "DEBITO", "20");
    tela.VoltarTela1Click();
  };
  finisher.btnF2Click();
  const db::ResultSet card = Receivables(sale);
  ASSERT_EQ(card.RowCount(), 1u);
  // The approval is kept with the open sale, and the next payments screen is loaded from there.
  ASSERT_EQ(screen.approvedCards.size(), 1u);

  nfce.result = app::NfceOutcome::NotAuthorised;
  payments.script = [this](app::PaymentScreen& tela) {
    EXPECT_EQ(tela.edtPago, Money("20"));  // the card comes back as paid
    EXPECT_EQ(tela.edtTotal_Pagamentos, Money("7.14"));
    // This card pays the rest, so it marks the sale for an NFC-e, whose refusal then reopens it.
    Tick(tela, "DEBITO", "7,14");
    tela.Finalizar1Click();
  };
  finisher.btnF2Click();
  EXPECT_EQ(prompter.errors, std::vector<std::string>{"Falha ao Emitir NFCe!"});
  EXPECT_EQ(screen.venda.cupId, sale);
  EXPECT_EQ(Receivables(sale).RowCount(), 2u);

  // Both cards come back as paid, so nothing is due and F2 can close without ticking anything.
  payments.script = [this](app::PaymentScreen& tela) {
    EXPECT_EQ(tela.edtTotal_Pagamentos, util::Currency());
    tela.Finalizar1Click();
  };
  prompter.answers = {false};
  finisher.btnF2Click();
  EXPECT_EQ(tef.payments.size(), 2u);  // never charged again
  const db::ResultSet receivables = Receivables(sale);
  ASSERT_EQ(receivables.RowCount(), 2u);
  EXPECT_EQ(receivables(0, "CRE_ID").AsInteger(), card(0, "CRE_ID").AsInteger());  // the very row of the approval
  // 20.00 plus the operator's 1.2%.
  EXPECT_EQ(receivables(0, "CRE_VLR_RECEBER").AsCurrency(), Money("20.24"));
  EXPECT_GT(screen.venda.cupId, sale);
}

// The ticket needs both a Yes and pdv_imprimir_so_nfce off; with "T" even a Yes prints nothing.
TEST_F(SaleFinisherTest, TheTicketIsPrintedOnlyWhenAskedAndAllowed) {
  struct Case {
    const char* name;
    bool print;
    const char* onlyNfce;
    bool printed;
  };
  const Case cases[] = {{"asked", true, "F", true}, {"declined", false, "F", false}, {"NFC-e only", true, "T", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetConfig("pdv_imprimir_so_nfce", c.onlyNfce);
    tickets.printed.clear();
    AddItem(1, "16.2", 1);
    PayWith("DINHEIRO", "16,20");
    prompter.answers = {c.print};
    finisher.btnF2Click();
    EXPECT_EQ(tickets.printed.size(), c.printed ? 1u : 0u);
  }
}

// By the time the ticket is printed the sale is already paid and written, so a printer's failure
// is shown to the operator but must not stop the stock movement or the next sale.
TEST_F(SaleFinisherTest, ATicketThatCannotPrintIsReportedAndTheSaleStillEnds) {
  class BrokenPrinter : public app::TicketPrinter {
   public:
    void Imprimir(const app::TicketData&) override { throw std::runtime_error("Nenhuma impressora padrão instalada"); }
  } broken;
  // A second finisher over the same screen and shop, differing from the fixture's only in its
  // printer; F2 is called on this one.
  app::SaleFinisher withBrokenPrinter(screen, connection, errorLog, prompter, shop.Path(),
                                      {payments, broken, nfce, tef});
  AddItem(1, "16.2", 1);
  const int sale = screen.venda.cupId;
  PayWith("DINHEIRO", "16,20");
  prompter.answers = {true};
  withBrokenPrinter.btnF2Click();
  EXPECT_EQ(prompter.errors, std::vector<std::string>{"Falha Imprimir Ticket\r\nNenhuma impressora padrão instalada"});
  EXPECT_EQ(Stock(1), 239);
  EXPECT_GT(screen.venda.cupId, sale);
}

// Shop databases the project's scripts made before their procedures took the shops'
// signatures: the same arguments, and the new row's key as output. Each row switches one
// more procedure back, then opens a sale, sells an item and ends the sale in cash.
TEST_F(SaleFinisherTest, ASaleOnADatabaseWithTheEarlierProceduresIsRecordedAlike) {
  struct Case {
    const char* procedure;
    const char* earlier;
  };
  const Case cases[] = {
      {"PROC_INS_NFCE",
       "ALTER PROCEDURE PROC_INS_NFCE (VEN_ID INTEGER, USU_ID INTEGER) RETURNS (NEW_ID INTEGER) AS BEGIN "
       "NEW_ID = GEN_ID(GEN_NFCE, 1); "
       "INSERT INTO NFCE (CUP_ID, CUP_PEDIDO, VEN_ID, USU_ID, CUP_DTA_REGISTRO) "
       "VALUES (:NEW_ID, :NEW_ID, :VEN_ID, :USU_ID, CURRENT_TIMESTAMP); END"},
      {"PROC_INS_ITEM_NFCE",
       "ALTER PROCEDURE PROC_INS_ITEM_NFCE (CUP_ID INTEGER, PRO_ID DOUBLE PRECISION, QTD DOUBLE PRECISION, "
       "VALOR DOUBLE PRECISION, DESCRICAO VARCHAR(150), PER_DESCONTO DOUBLE PRECISION, VLR_DESCONTO DOUBLE PRECISION) "
       "RETURNS (NEW_ID INTEGER) AS BEGIN NEW_ID = GEN_ID(GEN_ITEM_NFCE, 1); "
       "INSERT INTO ITEM_NFCE (ICU_ID, CUP_ID, PRO_ID, ICU_QTD_PRODUTO, ICU_VLR_PRODUTO, ICU_DESCRICAO, "
       "ICU_PER_DESCONTO, ICU_VLR_DESCONTO) VALUES (:NEW_ID, :CUP_ID, COALESCE(:PRO_ID, 0), COALESCE(:QTD, 0), "
       "COALESCE(:VALOR, 0), :DESCRICAO, COALESCE(:PER_DESCONTO, 0), COALESCE(:VLR_DESCONTO, 0)); END"},
      {"PROC_INS_HIST_PRODUTO",
       "ALTER PROCEDURE PROC_INS_HIST_PRODUTO RETURNS (NEW_ID INTEGER) AS BEGIN "
       "NEW_ID = GEN_ID(GEN_HISTORICO_PRODUTO, 1); INSERT INTO HISTORICO_PRODUTO (HIS_ID) VALUES (:NEW_ID); END"},
      {"PROC_INS_RECEBER",
       "ALTER PROCEDURE PROC_INS_RECEBER RETURNS (NEW_ID INTEGER) AS BEGIN "
       "NEW_ID = GEN_ID(GEN_RECEBER_ID, 1); INSERT INTO RECEBER (CRE_ID) VALUES (:NEW_ID); END"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.procedure);
    connection.Execute(c.earlier);
    // Opens a new sale after the change, so that the procedure just replaced is the one that
    // creates its row.
    screen.iniciar_venda();
    const int sale = screen.venda.cupId;
    // Inserts the item straight into the database and keeps the key the procedure returned, to
    // check below that it is the key of the row really written.
    const int item = InserirItem(connection, {sale, screen.venda.cupPedido, 1, Money("16.2"), 2});
    // The item did not pass through the screen, whose total has to be worked out again before F2.
    screen.calcular_total();
    PayWith("DINHEIRO", "50,00");
    prompter.answers = {true};  // Imprimir Cupom?
    finisher.btnF2Click();

    ASSERT_TRUE(prompter.errors.empty()) << prompter.errors[0];
    const db::ResultSet row =
        connection.Execute("SELECT cup_pedido, ven_id, cup_status, cup_tot_cupom FROM nfce WHERE cup_id = ?", {sale});
    ASSERT_EQ(row.RowCount(), 1u);
    // The earlier procedure writes one generated key into both columns, so the order number must
    // equal the sale's key.
    EXPECT_EQ(row(0, "CUP_PEDIDO").AsInteger(), sale);
    EXPECT_EQ(row(0, "VEN_ID").AsInteger(), 1);
    EXPECT_EQ(row(0, "CUP_STATUS").AsString(), "Emitido");
    EXPECT_EQ(row(0, "CUP_TOT_CUPOM").AsCurrency(), Money("32.4"));
    EXPECT_EQ(Count("item_nfce", "icu_id = ? AND cup_id = ? AND pro_id = 1 AND icu_status = 'Baixado'", {item, sale}),
              1);
    // The earlier history procedure inserts nothing but the key, so the product and the quantity
    // must have been filled in afterwards.
    EXPECT_EQ(Count("historico_produto", "his_registro = ? AND pro_id = 1 AND his_qtd_movimento = 2",
                    {"ID " + std::to_string(sale)}),
              1);
    const db::ResultSet receivables = Receivables(sale);
    ASSERT_EQ(receivables.RowCount(), 1u);
    // 2 x 16.20, without the 17.60 of change from the 50.00.
    EXPECT_EQ(receivables(0, "CRE_VLR_RECEBER").AsCurrency(), Money("32.4"));
  }
}

}  // namespace
