// The payments screen without a window, on the demo shop: the methods listed, the typed
// values, installments, change, the promotional discount, card payments through a TEF
// that answers chosen results, the client's password and the buyer's document.
#include "app/core/finish/payment_screen.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/core/tests/sale_end_fixture.h"

namespace {

// Drives the screen through the handlers the window would call and checks its public figures. The
// sale, the prompter and the TEF belong to the base fixture and outlast each screen, so a test
// that opens several screens must reset what the earlier ones left there.
class PaymentScreenTest : public SaleEndFixture {
 protected:
  // A screen over the open sale, as F2 opens it; `writePayments` counts its calls.
  app::PaymentScreen& Open(app::TefTerminal* terminal = nullptr) {
    // Replacing the pointer destroys the previous screen: a reference returned by an earlier
    // Open() must not be used after the next one.
    tela = std::make_unique<app::PaymentScreen>(screen, finisher.Buyer(), connection, prompter,
                                                terminal ? *terminal : tef);
    // Takes the place of the real writing of receivables and returns one empty list of keys per
    // registered payment.
    tela->writePayments = [this](const app::PaymentScreen& t) {
      ++writes;
      return std::vector<std::vector<int>>(t.Entries().size());
    };
    tela->Load(app::ReadPaymentMethods(connection), screen.approvedCards);
    return *tela;
  }
  // Paid is the money handed over, not what was registered: 150 given for a total of 100 shows due
  // 0, paid 150 and change 50.
  void ExpectFigures(const char* total, const char* due, const char* paid, const char* change) {
    EXPECT_EQ(tela->edtTotal, Money(total));
    EXPECT_EQ(tela->edtTotal_Pagamentos, Money(due));
    EXPECT_EQ(tela->edtPago, Money(paid));
    EXPECT_EQ(tela->edtTroco, Money(change));
  }

  std::unique_ptr<app::PaymentScreen> tela;
  // Not reset by Open(), so it adds up over all the screens of a test.
  int writes = 0;
};

// Of the three methods added, one is active and receivable, one inactive and one not receivable;
// only the first may be listed.
TEST_F(PaymentScreenTest, ListsTheActiveReceivableMethodsInUpperCaseInTableOrder) {
  connection.Execute(
      "INSERT INTO pagamentos (pag_id, pag_descricao, pag_cta_receber, pag_ativo) VALUES (7, 'Vale Refeição', 'T', "
      "'T')");
  connection.Execute(
      "INSERT INTO pagamentos (pag_id, pag_descricao, pag_cta_receber, pag_ativo) VALUES (8, 'CHEQUE', 'T', 'F')");
  connection.Execute(
      "INSERT INTO pagamentos (pag_id, pag_descricao, pag_cta_receber, pag_ativo) VALUES (9, 'BOLETO', 'F', 'T')");
  AddItem(1, "16.2", 2);
  app::PaymentScreen& t = Open();
  // The upper case must reach accented letters too: "Refeição" becomes "REFEIÇÃO".
  EXPECT_EQ(t.clbPagamentos,
            (std::vector<std::string>{"DINHEIRO", "CREDITO", "DEBITO", "PIX", "CREDIARIO", "VALE REFEIÇÃO"}));
  EXPECT_EQ(t.checked, std::vector<bool>(6, false));
  ExpectFigures("32.4", "32.4", "0", "0");
  EXPECT_FALSE(t.pagamentoOK);
}

TEST_F(PaymentScreenTest, TypedValuesAndWhatTheyRegister) {
  AddItem(900, "100", 1);
  struct Case {
    const char* name;
    std::optional<std::string> typed;
    const char* error;
    const char* warning;
    const char* due;
    const char* paid;
    const char* change;
    // The registered value stops at what was due: "150,00" for a sale of 100 registers 100 and
    // gives 50 back, and "1.000,00" registers 100 and gives 900 back.
    const char* registered;  // "" for nothing registered
  };
  // Text that is no amount, or one too large for money, is an error; an amount that reads well but
  // is zero or negative is a warning. In both cases the line stays unticked and the figures stay
  // as they were.
  const Case cases[] = {
      {"part of the total", "60", "", "", "40", "60", "0", "60"},
      {"the prefilled total", "100,00", "", "", "0", "100", "0", "100"},
      {"more than due: change", "150,00", "", "", "0", "150", "50", "100"},
      {"grouped thousands", "1.000,00", "", "", "0", "1000", "900", "100"},
      {"zero", "0", "", "Valor Informado Incorreto!", "100", "0", "0", ""},
      {"negative", "-5", "", "Valor Informado Incorreto!", "100", "0", "0", ""},
      {"letters", "R$ 10", "Valor Digitado está Incorreto!", "", "100", "0", "0", ""},
      {"beyond money", "999999999999999999", "Valor Digitado está Incorreto!", "", "100", "0", "0", ""},
      {"cancelled", std::nullopt, "", "", "100", "0", "0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app::PaymentScreen& t = Open();
    // The prompter keeps its messages across cases, and the exact comparisons below would
    // otherwise see those of earlier ones.
    prompter.errors.clear();
    prompter.warnings.clear();
    prompter.inputBoxes.clear();
    prompter.inputs = {c.typed};
    t.clbPagamentosClickCheck(Line(t, "DINHEIRO"), true);
    ASSERT_EQ(prompter.inputBoxes.size(), 1u);
    EXPECT_EQ(prompter.inputBoxes[0].title, "Valor Pagamento");
    EXPECT_EQ(prompter.inputBoxes[0].initial, "100,00");
    // An empty expected text stands for no message at all, so the list itself must be empty.
    EXPECT_EQ(prompter.errors, c.error[0] ? std::vector<std::string>{c.error} : std::vector<std::string>{});
    EXPECT_EQ(prompter.warnings, c.warning[0] ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
    ExpectFigures("100", c.due, c.paid, c.change);
    const bool registered = c.registered[0] != 0;
    EXPECT_EQ(t.checked[Line(t, "DINHEIRO")], registered);
    // pagamentoOK says that something is registered, not that the sale is covered: 60 of 100
    // already sets it.
    EXPECT_EQ(t.pagamentoOK, registered);
    ASSERT_EQ(t.Entries().size(), registered ? 1u : 0u);
    if (registered) {
      EXPECT_EQ(t.Entries()[0].vlrPagamento, Money(c.registered));
    }
  }
}

// Due and change are worked out again from the payments that remain, so the order of ticking and
// unticking must not matter.
TEST_F(PaymentScreenTest, UntickingDropsThatPaymentAloneInAnyOrder) {
  AddItem(900, "100", 1);
  app::PaymentScreen& t = Open();
  Tick(t, "DINHEIRO", "60");
  Tick(t, "PIX", "40");
  ExpectFigures("100", "0", "100", "0");
  t.clbPagamentosClickCheck(Line(t, "DINHEIRO"), false);
  ExpectFigures("100", "60", "40", "0");
  EXPECT_TRUE(t.pagamentoOK);
  // With 40 already paid by PIX only 60 is due, so the 80 in cash makes 120 paid and 20 of change.
  Tick(t, "DINHEIRO", "80");
  ExpectFigures("100", "0", "120", "20");
  // Paid falls to 80 and not to 60: the cash keeps its full typed value although only 60 was due
  // when it was ticked, and the former change now counts towards the total.
  t.clbPagamentosClickCheck(Line(t, "PIX"), false);
  ExpectFigures("100", "20", "80", "0");
  t.clbPagamentosClickCheck(Line(t, "DINHEIRO"), false);
  ExpectFigures("100", "100", "0", "0");
  EXPECT_FALSE(t.pagamentoOK);
}

// Zero, letters and 100 installments fall back to a single one, but cancelling the installments
// box drops the whole payment. PIX is not asked, so its payment goes through with one installment.
TEST_F(PaymentScreenTest, InstallmentsAreAskedOnlyWhereTheMethodAllowsThem) {
  AddItem(900, "100", 1);
  struct Case {
    const char* method;
    std::optional<std::string> installments;
    int expected;  // 0: nothing registered
  };
  const Case cases[] = {
      {"CREDIARIO", "3", 3},   {"CREDIARIO", "0", 1},          {"CREDIARIO", "x", 1},
      {"CREDIARIO", "100", 1}, {"CREDIARIO", std::nullopt, 0}, {"PIX", std::nullopt, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.installments.value_or("(cancelled)"));
    app::PaymentScreen& t = Open();
    prompter.inputBoxes.clear();
    // The value comes first, then the installments. PIX leaves the second answer unread, hence the
    // clear at the end of the round.
    prompter.inputs = {"100", c.installments};
    t.clbPagamentosClickCheck(Line(t, c.method), true);
    const bool asks = std::string(c.method) == "CREDIARIO";
    ASSERT_EQ(prompter.inputBoxes.size(), asks ? 2u : 1u);
    if (asks) {
      EXPECT_EQ(prompter.inputBoxes[1].title, "Quantidade de Parcelas");
    }
    ASSERT_EQ(t.Entries().size(), c.expected ? 1u : 0u);
    if (c.expected) {
      EXPECT_EQ(t.Entries()[0].qtdParcelas, c.expected);
    }
    prompter.inputs.clear();
  }
}

// Three ways out are told apart: F2 refuses with the amount lacking, the window's close refuses
// with a message of its own, and Esc always leaves.
TEST_F(PaymentScreenTest, F2ClosesOnlyWhenPaidAndEscWritesNothing) {
  AddItem(900, "100", 1);
  app::PaymentScreen& t = Open();
  t.Finalizar1Click();  // nothing ticked: F2 says what is missing
  EXPECT_FALSE(t.TakeCloseRequest());
  // One step short on purpose: 100.00 less 99.12 leaves the 0.88 of the second warning.
  Tick(t, "DINHEIRO", "99,12");
  t.Finalizar1Click();
  EXPECT_FALSE(t.TakeCloseRequest());
  EXPECT_EQ(prompter.warnings, (std::vector<std::string>{"Falta pagar R$ 100,00", "Falta pagar R$ 0,88"}));
  EXPECT_FALSE(t.FormClose());  // the window's close with something due
  EXPECT_EQ(prompter.warnings.back(), "Ainda Existe Saldo a ser Informado no Financeiro");
  t.VoltarTela1Click();
  EXPECT_TRUE(t.TakeCloseRequest());
  EXPECT_TRUE(t.aVoltar);
  // Esc withdraws pagamentoOK although 99.12 was registered, so the caller does not take the sale
  // for paid.
  EXPECT_FALSE(t.pagamentoOK);
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(prompter.warnings.size(), 3u);  // Esc closes without a message

  app::PaymentScreen& paid = Open();
  Tick(paid, "DINHEIRO", "100");
  paid.Finalizar1Click();
  EXPECT_TRUE(paid.TakeCloseRequest());
  // F2 does the writing; the window's close comes after it and must find the work done.
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(paid.FormClose());  // a second close writes nothing again
  EXPECT_EQ(writes, 1);
}

// One unit sold and one returned add up to zero. Nothing can be ticked for such a sale, so F2
// itself sets pagamentoOK and writes an empty list of payments.
TEST_F(PaymentScreenTest, AReturnSaleOfZeroTotalFinishesWithoutAPayment) {
  AddItem(1, "16.2", 1);
  AddItem(1, "16.2", -1);
  app::PaymentScreen& t = Open();
  ASSERT_EQ(t.edtTotal, util::Currency());
  t.Finalizar1Click();
  EXPECT_TRUE(t.pagamentoOK);
  EXPECT_TRUE(t.TakeCloseRequest());
  EXPECT_EQ(writes, 1);
}

TEST_F(PaymentScreenTest, APromotionalMethodTakesTheDiscountOnceWhateverIsTicked) {
  connection.Execute("UPDATE pagamentos SET pag_desconto_promo = 'T' WHERE pag_descricao = 'PIX'");
  AddItem(907, "20", 3);  // promotion from 3 units at 11.00
  AddItem(1, "16.2", 1);  // no promotion
  app::PaymentScreen& t = Open();
  Tick(t, "DINHEIRO", "10");
  ExpectFigures("76.2", "66.2", "10", "0");
  EXPECT_FALSE(t.discountVisible);
  EXPECT_EQ(t.formWidth, 420);
  // Leaves PIX's box as the first one recorded.
  prompter.inputBoxes.clear();
  Tick(t, "PIX", "39,20");
  // The discount is taken before the box opens: 76.20 - 27.00 - 10.00 = 39.20, where the amount
  // due without it would be 66.20.
  EXPECT_EQ(prompter.inputBoxes[0].initial, "39,20");  // what is due with the discount
  // Ticking another method again must not take the discount a second time, which would bring the
  // total down to 22.20.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ExpectFigures("49.2", "0", "49.2", "0");
    EXPECT_EQ(t.edtVlr_Desconto, Money("27"));
    EXPECT_TRUE(t.discountVisible);
    EXPECT_EQ(t.formWidth, 850);
    EXPECT_EQ(t.listHeight, 320);
    t.clbPagamentosClickCheck(Line(t, "DINHEIRO"), false);
    Tick(t, "DINHEIRO", "10");
  }
  // Only the product in promotion is listed; product 1 has no promotion and no lines here.
  EXPECT_EQ(t.memItens_Desconto,
            (std::vector<std::string>{"PRODUTO 907|CAFE ESPECIAL PROMO", "R$20,00 > VALOR UNIT SEM DESC",
                                      "R$60,00 > TOTAL ITEM SEM DESC", "R$11,00 > VALOR UNIT COM DESC",
                                      "R$33,00> TOTAL ITEM COM DESC", "R$27,00 > DESCONTO ITEM", "---------------"}));
  // With the last promotional method gone the discount is withdrawn too, and the cash alone is set
  // against the full 76.20.
  t.clbPagamentosClickCheck(Line(t, "PIX"), false);
  ExpectFigures("76.2", "66.2", "10", "0");
  EXPECT_FALSE(t.discountVisible);
  EXPECT_TRUE(t.memItens_Desconto.empty());
  EXPECT_EQ(t.formWidth, 420);
}

TEST_F(PaymentScreenTest, CardResultsDecideWhatIsRegistered) {
  SetConfig("nfce_ativar_tef", "T");
  AddItem(900, "100", 1);
  struct Case {
    app::TefOutcome result;
    bool registered;
  };
  const Case cases[] = {{app::TefOutcome::Approved, true},
                        {app::TefOutcome::Denied, false},
                        {app::TefOutcome::Cancelled, false},
                        {app::TefOutcome::NotInitialised, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.result));
    // The sale is shared by the cases, and the approved card of the first one marks it for an
    // NFC-e.
    screen.issuesNfce = false;
    app::PaymentScreen& t = Open();
    // One result for the one card this case runs.
    tef.results = {c.result};
    Tick(t, "DEBITO", "100");
    EXPECT_FALSE(t.checked[Line(t, "DEBITO")]);  // a card's line is unticked after the TEF
    ASSERT_EQ(t.Entries().size(), c.registered ? 1u : 0u);
    if (c.registered) {
      // The payment keeps the TEF's record of the charge.
      ASSERT_TRUE(t.Entries()[0].card.has_value());
      EXPECT_EQ(t.Entries()[0].card->nsu, "000123");
      EXPECT_EQ(t.Entries()[0].card->bandeira, "VISA");
      EXPECT_EQ(t.Entries()[0].card->valor, Money("100"));
    }
    ExpectFigures("100", c.registered ? "0" : "100", c.registered ? "100" : "0", "0");
    EXPECT_EQ(screen.issuesNfce, c.registered);
  }
  // All four cases reached the TEF: a refusal is the terminal's answer, not something the screen
  // decides beforehand.
  ASSERT_EQ(tef.payments.size(), 4u);
  EXPECT_EQ(tef.payments[0].aCupPedido, std::to_string(screen.venda.cupPedido));
  EXPECT_EQ(tef.payments[0].operacao, "DEBITO");
  EXPECT_EQ(tef.payments[0].valor, Money("100"));
}

// Debit is "2" and credit in one payment "1", whoever finances. From two installments on,
// pag_parc_loja decides: three give "3" with 'T' and "4" with 'F'.
TEST_F(PaymentScreenTest, CreditOperationCodes) {
  SetConfig("nfce_ativar_tef", "T");
  AddItem(900, "100", 1);
  struct Case {
    const char* method;
    bool parcLoja;
    // Null where the method asks for no installments; the request must then carry 1.
    const char* installments;
    const char* code;
  };
  const Case cases[] = {
      {"DEBITO", false, nullptr, "2"}, {"CREDITO", false, "1", "1"}, {"CREDITO", false, "3", "4"},
      {"CREDITO", true, "3", "3"},     {"CREDITO", true, "1", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + (c.parcLoja ? " shop " : " issuer ") + (c.installments ? c.installments : ""));
    // Must come before Open(), which reads the payment methods from the table.
    connection.Execute("UPDATE pagamentos SET pag_parc_loja = ? WHERE pag_descricao = 'CREDITO'",
                       {c.parcLoja ? "T" : "F"});
    app::PaymentScreen& t = Open();
    tef.payments.clear();
    Tick(t, c.method, "100", c.installments ? std::optional<std::string>(c.installments) : std::nullopt);
    ASSERT_EQ(tef.payments.size(), 1u);
    EXPECT_EQ(tef.payments[0].indice, c.code);
    EXPECT_EQ(tef.payments[0].qtdParcelas, c.installments ? std::stoi(c.installments) : 1);
  }
}

// Unlike cash, a card gives no change, so the amount sent to the terminal is cut to what is due.
// The NFC-e mark depends on whether the card brought the amount due to zero, not on a card having
// been used.
TEST_F(PaymentScreenTest, ACardIsChargedAtMostWhatIsDueAndOnlyAFinalCardMarksTheNfce) {
  SetConfig("nfce_ativar_tef", "T");
  AddItem(900, "100", 1);
  app::PaymentScreen& first = Open();
  Tick(first, "DEBITO", "60");
  Tick(first, "DINHEIRO", "40");
  ExpectFigures("100", "0", "100", "0");
  EXPECT_FALSE(screen.issuesNfce);  // the card left something due

  screen.issuesNfce = false;
  // The first screen ends here, and its approved card is not carried into this one.
  app::PaymentScreen& second = Open();
  tef.payments.clear();
  Tick(second, "DINHEIRO", "40");
  // 90 is typed, but after 40 in cash only 60 may go to the host.
  Tick(second, "DEBITO", "90");  // 60 was due
  ASSERT_EQ(tef.payments.size(), 1u);
  EXPECT_EQ(tef.payments[0].valor, Money("60"));
  ExpectFigures("100", "0", "100", "0");
  EXPECT_TRUE(screen.issuesNfce);

  prompter.warnings.clear();
  // The value is typed as usual; the refusal comes before the terminal is called, so the count of
  // payments stays at one.
  Tick(second, "CREDITO", "10", "1");  // nothing due: no card is run
  EXPECT_EQ(tef.payments.size(), 1u);
  EXPECT_EQ(prompter.warnings, std::vector<std::string>{"Não Existe Saldo a Pagar no Cartão!"});
}

// A card's line is unticked after each run, so the same line can be ticked again, and each
// approval becomes an entry of its own.
TEST_F(PaymentScreenTest, TwoCardsOnOneLineAreBothKept) {
  SetConfig("nfce_ativar_tef", "T");
  AddItem(900, "100", 1);
  app::PaymentScreen& t = Open();
  Tick(t, "DEBITO", "30");
  Tick(t, "DEBITO", "70");
  ASSERT_EQ(t.Entries().size(), 2u);
  EXPECT_EQ(t.Cards().size(), 2u);
  ExpectFigures("100", "0", "100", "0");
  // The host has already charged both cards, so an untick of their line is ignored, where for cash
  // it would drop the payment.
  t.clbPagamentosClickCheck(Line(t, "DEBITO"), false);  // an approved card is not dropped
  EXPECT_EQ(t.Entries().size(), 2u);
}

TEST_F(PaymentScreenTest, WithoutATefACardIsRefusedWithItsReason) {
  SetConfig("nfce_ativar_tef", "T");
  AddItem(900, "100", 1);
  app::NoTefTerminal semTef(prompter);
  app::PaymentScreen& t = Open(&semTef);
  // NoTefTerminal returns a default TefResult, whose outcome is NotInitialised; it does not count
  // as approved and no entry is made.
  Tick(t, "CREDITO", "100", "1");
  EXPECT_EQ(prompter.errors, std::vector<std::string>{"Falha - TEF não disponível nesta versão do PDV"});
  EXPECT_TRUE(t.Entries().empty());
  ExpectFigures("100", "100", "0", "0");
  Tick(t, "PIX", "100");  // other methods go on as ever
  ExpectFigures("100", "0", "100", "0");
}

// The password is compared as plain text, quotes included: "AB'C" finds client 10, while "X' OR
// '1'='1" finds nobody. An unknown password warns and leaves the client as it was; a blank one
// does so without a warning.
TEST_F(PaymentScreenTest, TheClientsPasswordNamesTheClient) {
  connection.Execute("UPDATE cliente SET cli_senha_cadastro = ? WHERE cli_id = 10", {"AB'C"});
  AddItem(1, "16.2", 1);
  struct Case {
    const char* password;
    std::optional<int> client;
  };
  const Case cases[] = {
      {"9999", std::nullopt}, {"X' OR '1'='1", std::nullopt}, {"4321", 6}, {"AB'C", 10}, {"  ", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password);
    // Back to the default client, so that a password that finds nobody can be seen to change
    // nothing.
    screen.codCliente = 1;
    screen.nomeCliente = "CONSUMIDOR";
    prompter.warnings.clear();
    app::PaymentScreen& t = Open();
    t.SenhaCliente1Click();
    EXPECT_TRUE(t.passwordVisible);
    EXPECT_TRUE(t.TakeFocusRequest());
    t.edtSenhaCliente = c.password;
    t.edtSenhaClienteExit();
    EXPECT_EQ(screen.codCliente, c.client.value_or(1));
    const bool blank = std::string(c.password).find_first_not_of(' ') == std::string::npos;
    EXPECT_EQ(prompter.warnings.size(), c.client || blank ? 0u : 1u);
    if (c.client) {
      EXPECT_TRUE(screen.pnlClienteVisivel);
    }
  }
  EXPECT_EQ(screen.nomeCliente, "CONSUMIDOR");
  prompter.warnings.clear();
  app::PaymentScreen& t = Open();
  // The field is filled without SenhaCliente1Click, since the exit handler does the search by
  // itself.
  t.edtSenhaCliente = "4321";
  t.edtSenhaClienteExit();
  EXPECT_EQ(screen.nomeCliente, "JOSÉ DA SILVA");
}

// Unlike the question after the first item, giving up after a wrong document still ends in an
// NFC-e here: "123" then "0" leaves no document but sets issuesNfce.
TEST_F(PaymentScreenTest, F3AsksTheBuyersDocumentAndAlwaysLeadsToAnNfce) {
  AddItem(1, "16.2", 1);
  struct Case {
    std::vector<std::optional<std::string>> answers;
    const char* document;
  };
  const Case cases[] = {
      {{"529.982.247-25"}, "52998224725"},
      {{""}, ""},
      {{std::nullopt}, ""},
      {{"123", "0"}, ""},  // neither a CPF's nor a CNPJ's length, then given up
      {{"52998224726", "52998224725"}, "52998224725"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    // Both must be cleared, because F3 asks nothing when a document and an NFC-e are already
    // there.
    screen.lblDocumento.clear();
    screen.issuesNfce = false;
    prompter.inputs.assign(c.answers.begin(), c.answers.end());
    Open().PedirCPFCNPJ1Click();
    EXPECT_EQ(screen.lblDocumento, c.document);
    EXPECT_TRUE(screen.issuesNfce);
    EXPECT_TRUE(prompter.inputs.empty());
  }
  prompter.inputBoxes.clear();
  screen.lblDocumento = "52998224725";
  Open().PedirCPFCNPJ1Click();  // a document and an NFC-e already: nothing asked
  EXPECT_TRUE(prompter.inputBoxes.empty());
}

}  // namespace
