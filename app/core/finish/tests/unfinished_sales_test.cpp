// Paid sales whose end a stop cut short, on the demo shop with an NFC-e issuer that answers
// a chosen outcome: the note F2 keeps until the sale's document is issued or its ticket
// printed, and the offer at the next start to issue the NFC-e of each.
#include "app/core/finish/unfinished_sales.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "app/core/tests/sale_end_fixture.h"

namespace {

// Digits only, as the sale and its note keep it; the question to the operator adds the dots and
// the dash.
constexpr const char* kCpf = "52998224725";

// The checkout stopping (a kill, a power cut) right after the payments were written.
struct Stopped {};

class UnfinishedSalesTest : public SaleEndFixture {
 protected:
  // The offer is made only in a shop with NFC-e settings, so every test starts with them written.
  UnfinishedSalesTest() { WriteNfceSettings(); }

  // A sale of 32,40 marked for an NFC-e with the buyer's CPF, paid 50,00 in cash; the
  // checkout stops before "Imprimir Cupom?". Answers the sale's CUP_ID.
  int PaidAndStopped() {
    AddItem(1, "16.2", 2);
    const int sale = screen.venda.cupId;
    screen.lblDocumento = kCpf;
    screen.issuesNfce = true;
    payments.script = [this](app::PaymentScreen& tela) {
      Tick(tela, "DINHEIRO", "50,00");
      tela.Finalizar1Click();
      // Thrown once Finalizar1Click has returned, so the payments are in but nothing after the
      // payment screen runs. Stopped does not derive from std::exception, so a handler for that
      // type on the way out cannot swallow it.
      throw Stopped{};
    };
    EXPECT_THROW(finisher.btnF2Click(), Stopped);
    // The next start: a new sale screen over what the stop left.
    screen.iniciar_venda();
    // Drops what F2 asked before the stop, leaving only the offer's own questions to compare.
    prompter.questions.clear();
    return sale;
  }
  // The offer at a start, answering its questions with `answers` (std::nullopt: Esc).
  std::vector<std::string> Offer(std::vector<std::optional<bool>> answers) {
    prompter.answers.assign(answers.begin(), answers.end());
    prompter.questions.clear();
    historico.clear();
    // Built anew for each offer, as after a restart: what it knows of the sale has to come from
    // the database and the notes in the shop's folder. An empty answer list is for offers that
    // should ask nothing.
    app::UnfinishedSales(connection, errorLog, prompter, nfce, shop.Path()).Oferecer(operador, historico);
    return prompter.questions;
  }
  std::vector<int> Noted() const {
    std::vector<int> sales;
    // Reads the notes through a new journal each time, so the result is what the shop's folder
    // holds and not something kept in memory.
    for (const app::PaidSaleNote& note : app::PaidSaleJournal(shop.Path()).Notas()) sales.push_back(note.cupId);
    return sales;
  }

  std::vector<std::string> historico;
};

TEST_F(UnfinishedSalesTest, ASaleStoppedBeforeItsNfceIsNamedAtTheNextStartAndIssuedThenAsF2Would) {
  const int sale = PaidAndStopped();
  // The payments were committed, so the sale counts as paid although the issuer was never called.
  // The note is what links the two at the next start.
  EXPECT_EQ(SaleRow(sale)(0, "CUP_STATUS").AsString(), "Emitido");
  EXPECT_TRUE(nfce.sales.empty());
  EXPECT_EQ(Noted(), std::vector<int>{sale});

  // Yes to issuing the NFC-e, then no to printing it, which is the single false in nfce.prints.
  const std::vector<std::string> asked = Offer({true, false});
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], "A venda " + std::to_string(sale) +
                          " (R$ 32,40, paga em 31/01/2026 10:30, CPF 529.982.247-25) foi paga e ficou sem NFC-e e "
                          "sem cupom impresso. Emitir a NFC-e dela agora?");
  EXPECT_EQ(asked[1], "Imprimir Cupom?");
  ASSERT_EQ(nfce.sales.size(), 1u);
  const app::NfceSale& issued = nfce.sales[0];
  EXPECT_EQ(issued.venda.cupId, sale);
  EXPECT_EQ(issued.documento, kCpf);
  ASSERT_EQ(issued.pagamentos.size(), 1u);
  EXPECT_EQ(issued.pagamentos[0].descricao, "DINHEIRO");
  EXPECT_EQ(issued.pagamentos[0].valor, Money("50"));
  EXPECT_EQ(issued.venda.totCupom, Money("32.4"));
  // The change survives the stop: 50.00 paid - 32.40 sold = 17.60, although the payment screen
  // that took the cash is gone.
  EXPECT_EQ(issued.venda.totTroco, Money("17.6"));
  EXPECT_EQ(nfce.prints, std::vector<bool>{false});
  EXPECT_EQ(historico, std::vector<std::string>{"NFCe Gerada - 57"});
  EXPECT_TRUE(prompter.errors.empty());

  EXPECT_TRUE(Noted().empty());
  EXPECT_TRUE(Offer({}).empty()) << "named once";
}

TEST_F(UnfinishedSalesTest, WhatTheOfferLeavesForTheNextStart) {
  // One row for each way through the offer. The second answer depends on the first: after a "Não"
  // it confirms giving the NFC-e up, after a "Sim" it answers "Imprimir Cupom?", which is asked
  // whatever the outcome. namedAgain tells whether the note must remain. Only a confirmed "Não" or
  // a denied NFC-e settles the sale here; Esc, an unconfirmed "Não", a failed sending or a refusal
  // keeps it for the next start.
  struct Case {
    const char* name;
    std::vector<std::optional<bool>> answers;
    app::NfceOutcome outcome;
    std::size_t issued;
    std::vector<std::string> errors;
    bool namedAgain;
  };
  const Case cases[] = {
      {"Não, confirmed: the sale stays as it is", {false, true}, app::NfceOutcome::Authorised, 0, {}, false},
      {"Esc", {std::nullopt}, app::NfceOutcome::Authorised, 0, {}, true},
      {"Não, not confirmed", {false, false}, app::NfceOutcome::Authorised, 0, {}, true},
      {"Não, then Esc on the confirmation", {false, std::nullopt}, app::NfceOutcome::Authorised, 0, {}, true},
      {"the NFC-e not sent", {true, true}, app::NfceOutcome::NotSent, 1, {"Falha ao Emitir NFCe!"}, true},
      {"the NFC-e refused", {true, true}, app::NfceOutcome::NotAuthorised, 1, {"Falha ao Emitir NFCe!"}, true},
      {"the NFC-e denied",
       {true, true},
       app::NfceOutcome::Denied,
       1,
       {"NFCe Denegada pela SEFAZ! A venda foi encerrada com a nota denegada."},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int sale = PaidAndStopped();
    // The issuer and the prompter are shared by all the cases, so what the previous one recorded
    // is cleared before counting.
    nfce.sales.clear();
    nfce.result = c.outcome;
    prompter.errors.clear();
    // As many questions as prepared answers: none was skipped and no extra one was asked.
    EXPECT_EQ(Offer(c.answers).size(), c.answers.size());
    EXPECT_EQ(nfce.sales.size(), c.issued);
    EXPECT_EQ(prompter.errors, c.errors);
    EXPECT_EQ(Noted(), c.namedAgain ? std::vector<int>{sale} : std::vector<int>{});
    // Cases that keep the note would otherwise leave it to the next one, whose list must hold its
    // own sale alone.
    app::PaidSaleJournal(shop.Path()).Remover(sale);
  }
}

TEST_F(UnfinishedSalesTest, AConfirmedNaoIsKeptInTheAuditLogAndTheHistory) {
  const int sale = PaidAndStopped();
  const std::vector<std::string> asked = Offer({false, true});
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1], "A venda " + std::to_string(sale) +
                          " ficará paga sem NFC-e e não será mais oferecida para emissão. Confirma?");
  // Only the confirmation has "Não" as its default button; the first question is not in this list.
  EXPECT_EQ(prompter.questionsDefaultNo, std::vector<std::string>{asked[1]}) << "a reflex Enter keeps the offer";
  EXPECT_TRUE(Noted().empty());
  EXPECT_TRUE(nfce.sales.empty());
  EXPECT_EQ(historico, std::vector<std::string>{"Venda " + std::to_string(sale) + " sem NFCe"});
  const db::ResultSet logs = connection.Execute(
      "SELECT log_descricao, log_chave_registro, log_tela_registro, ven_id, log_dta_registro FROM logs");
  // Giving up the NFC-e leaves exactly one audit row, with the sale, the operator and the time.
  // The sale itself stays "Emitido", since it was paid.
  ASSERT_EQ(logs.RowCount(), 1u);
  EXPECT_EQ(logs(0, "LOG_DESCRICAO").AsString(), "Venda PDV Paga sem NFCe - " + std::to_string(sale));
  EXPECT_EQ(logs(0, "LOG_CHAVE_REGISTRO").AsString(), std::to_string(sale));
  EXPECT_EQ(logs(0, "LOG_TELA_REGISTRO").AsString(), "PDV");
  EXPECT_EQ(logs(0, "VEN_ID").AsInteger(), 1);
  EXPECT_EQ(logs(0, "LOG_DTA_REGISTRO").AsDateTime(), util::DateTime::Encode(2026, 1, 31, 10, 30));
  EXPECT_EQ(SaleRow(sale)(0, "CUP_STATUS").AsString(), "Emitido");
}

// The note may go only after the audit row is written. When the insert fails, the error is shown,
// the history stays empty and the sale is offered again at the next start.
TEST_F(UnfinishedSalesTest, AConfirmedNaoWhoseAuditRowFailsKeepsTheNote) {
  const int sale = PaidAndStopped();
  connection.Execute("CREATE EXCEPTION E_TESTE 'falha no log'");
  connection.Execute("CREATE TRIGGER LOGS_TESTE FOR LOGS BEFORE INSERT AS BEGIN EXCEPTION E_TESTE; END");
  Offer({false, true});
  ASSERT_EQ(prompter.errors.size(), 1u);
  EXPECT_TRUE(prompter.errors[0].starts_with("Falha ao Gerar o Log - ")) << prompter.errors[0];
  EXPECT_EQ(Noted(), std::vector<int>{sale});
  EXPECT_TRUE(historico.empty());
}

TEST_F(UnfinishedSalesTest, OnlyTheOperatorsSalesStillPaidWithoutAnNfceAreNamed) {
  const int other = PaidAndStopped();
  connection.Execute("UPDATE nfce SET ven_id = 2 WHERE cup_id = ?", {other});
  const int authorised = PaidAndStopped();
  connection.Execute("UPDATE nfce SET cup_status = 'Autorizado' WHERE cup_id = ?", {authorised});
  const int waiting = PaidAndStopped();
  // A recorded key with the status still "Emitido" means the answer to that NFC-e is not known, so
  // the sale is not offered for another one, but its note is kept.
  connection.Execute("UPDATE nfce SET cup_nfce_chave = '35260111222333000181650010000000011000000011' WHERE cup_id = ?",
                     {waiting});
  // Payments that never committed leave a note of a sale that is not paid.
  const int open = screen.venda.cupId;
  // Writes the note directly for the sale still open on the screen, as if F2 had stopped between
  // the note and the payments.
  app::PaidSaleJournal(shop.Path()).Gravar({open, "", {{"DINHEIRO", Money("10")}}});

  EXPECT_TRUE(Offer({}).empty());
  // The offer also tidies up: the notes of the authorised sale and of the unpaid one are gone, as
  // neither has anything left to issue.
  EXPECT_EQ(Noted(), (std::vector<int>{other, waiting})) << "another operator's, and one whose answer is unknown";

  std::filesystem::remove(shop.File("NFCe/NFCe.ini"));
  // Without its key the waiting sale could be offered again, so the silence that follows comes
  // from the missing NFCe.ini alone.
  connection.Execute("UPDATE nfce SET cup_nfce_chave = NULL WHERE cup_id = ?", {waiting});
  EXPECT_TRUE(Offer({}).empty()) << "a shop without NFC-e settings";
  EXPECT_TRUE(nfce.sales.empty());
}

TEST_F(UnfinishedSalesTest, F2KeepsTheNoteUntilTheSalesDocumentIsIssuedOrItsTicketPrinted) {
  AddItem(1, "16.2", 1);
  const int ticket = screen.venda.cupId;
  // The payment set up here serves the next sale as well, which also comes to 16,20.
  PayWith("DINHEIRO", "16,20");
  prompter.answers = {false};  // "Imprimir Cupom?": a sale without a document ends without its ticket
  finisher.btnF2Click();
  EXPECT_GT(screen.venda.cupId, ticket);
  EXPECT_TRUE(Noted().empty());

  AddItem(1, "16.2", 1);
  const int refused = screen.venda.cupId;
  screen.lblDocumento = kCpf;
  screen.issuesNfce = true;
  nfce.result = app::NfceOutcome::NotAuthorised;
  finisher.btnF2Click();
  // A refused NFC-e does not move on to a new sale: the same CUP_ID stays on the screen, and the
  // note remains with the CPF in case the checkout stops now.
  EXPECT_EQ(screen.venda.cupId, refused) << "back to the open sale";
  const std::vector<app::PaidSaleNote> notes = app::PaidSaleJournal(shop.Path()).Notas();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].cupId, refused);
  EXPECT_EQ(notes[0].documento, kCpf);

  nfce.result = app::NfceOutcome::Authorised;
  screen.issuesNfce = true;
  // The retry works on the same sale. Once it is authorised, a new sale opens and the note is
  // removed.
  finisher.btnF2Click();
  EXPECT_GT(screen.venda.cupId, refused);
  EXPECT_TRUE(Noted().empty());
}

}  // namespace
