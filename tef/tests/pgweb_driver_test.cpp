// The TEF API component with its PayGo Web driver over the stand-in library loaded with dlopen:
// payments and their parameters, outcomes, data requests through the component's events,
// pending transactions after a restart, administrative functions, cancellations, the PIN pad's
// capture and the library's variants. The host's ledger shows what was charged.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "tef/pgweb_driver.h"
#include "tef/tef_api.h"
#include "tef/tests/pgweb_fixture.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"
#include "util/strings.h"

namespace tef::testing {
namespace {

using Lines = std::vector<std::string>;
using Status = TZOViTEFStatusTransacao;
using Policy = TZOViTEFTratamentoTransacaoPendente;
using LedgerStatus = pgwebsim::LedgerEntry::Status;

// Gives a fixed text when the action doesn't throw, so comparing with an expected message fails
// visibly and a test can also ask for that text to prove success.
std::string ErrorOf(const std::function<void()>& action) {
  return testsupport::ThrownMessage<EZOViTEFErro>(action, "(nothing thrown)");
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Amounts are written as text, so no binary floating-point value comes between the test and the
// currency type.
util::Currency Money(const char* text) { return util::Currency::Parse(text); }

// Plays the checkout around a real component. The handlers set in NewComponent() note what the
// application is told in events, fields and recorded, and take their replies from the answer
// queues. ExpectNoDoubleCharge() then sets recorded against the host's ledger, so a test judges
// both what the application believes and what was really charged. Call Reset() before creating a
// component when one test runs several cases.
class DriverTest : public PGWebTest {
 protected:
  // A component as the checkout starts it, over a fresh copy of the library (a restart).
  std::unique_ptr<TZOViTEFAPI> NewComponent(Policy policy = Policy::tefpenConfirmar,
                                            StandinVariant variant = StandinVariant::kFull) {
    auto tef = std::make_unique<TZOViTEFAPI>();
    // Comes first, because Driver() casts the component's driver to the PayGo Web class without a
    // check.
    tef->SetModelo(TZOViTEFAPITipo::tefApiPayGoWeb);
    tef->SetDiretorioTrabalho(Tef());
    tef->SetArqLOG(folder_.File("tef.log"));
    tef->SetTratamentoTransacaoPendente(policy);
    tef->DadosAutomacao().SetNomeAplicacao("PDV ZOVi");
    tef->DadosAutomacao().SetVersaoAplicacao("2.1");
    tef->DadosAutomacao().SetNomeSoftwareHouse("LOJA SOFT");
    // Has to be set before Inicializar(), which loads the library from this folder.
    Driver(*tef).TEFPayGoAPI().SetPathLib(LibraryFolder(variant));
    // A plain pointer for the handler below. The unique_ptr is a local that is moved to the
    // caller, so a reference to it would dangle once this method returns.
    TZOViTEFAPI* component = tef.get();
    tef->QuandoFinalizarOperacao = [this](const TZOViTEFResp& response) {
      events.push_back("operacao " + response.Header() + (response.Sucesso ? " aprovada" : " negada"));
    };
    tef->QuandoFinalizarTransacao = [this](const TZOViTEFResp& response, Status status) {
      events.push_back("finalizada " + response.NSU + " " + std::string(tef::EnumName(status)));
      const bool confirmed = status == Status::tefstsSucessoAutomatico || status == Status::tefstsSucessoManual;
      // Counts a payment when the component reports it confirmed, also when a restart settles a
      // stored one. The CRT header keeps a confirmed cancellation, CNC, from counting as a
      // payment.
      if (confirmed && response.Header() == "CRT") ++recorded[response.DocumentoVinculado];
    };
    tef->QuandoDetectarTransacaoPendente = [this, component](const TZOViTEFResp&, const std::string& message) {
      events.push_back("pendente " + message);
      // Runs inside the event, so a test can resolve the pending transaction while the component
      // is still reporting it.
      if (onPending) onPending(*component);
    };
    tef->QuandoExibirMensagem = [this](const std::string& text, TZOViTEFAPITela, int milliseconds) {
      // Empty texts are left out, so events holds only messages that say something.
      if (!text.empty()) events.push_back("mensagem " + text + " " + std::to_string(milliseconds));
    };
    tef->QuandoPerguntarMenu = [this](const std::string& title, const Lines& options, int& chosen) {
      events.push_back("menu " + title + " " + std::to_string(options.size()));
      // With no answer prepared the menu gets -1, which cancels it.
      chosen = menuAnswers.empty() ? -1 : menuAnswers.front();
      if (!menuAnswers.empty()) menuAnswers.pop_front();
    };
    tef->QuandoPerguntarCampo = [this](const TZOViTEFAPIDefinicaoCampo& field, std::string& answer, bool&,
                                       bool& cancelled) {
      fields.push_back(field);
      // An empty queue cancels the question and leaves the answer as it was.
      cancelled = fieldAnswers.empty();
      if (cancelled) return;
      answer = fieldAnswers.front();
      fieldAnswers.pop_front();
    };
    return tef;
  }

  static TZOViTEFAPIClassPayGoWeb& Driver(TZOViTEFAPI& tef) {
    // Unchecked cast: valid only after SetModelo() has chosen tefApiPayGoWeb.
    return static_cast<TZOViTEFAPIClassPayGoWeb&>(tef.TEF());
  }

  std::string LogFile() const {
    const std::string path = folder_.File("tef.log");
    // A log that hasn't been written yet reads as empty text.
    return util::FileExists(path) ? util::ReadTextFile(path) : std::string();
  }

  // The name is appended as it is, so Tef() has to end with a separator.
  std::string ResponseFile(const std::string& name) const { return util::ReadTextFile(Tef() + name); }

  // Forgets the responses, the host's ledger, its call log and the application's records.
  void Reset() {
    // Deleting the folder is what clears the stored responses, the ledger and the call log; the
    // lines after it clear the test's own records. The answer queues are not touched, so answers
    // left unused by one case would reach the next.
    std::filesystem::remove_all(Tef());
    util::ForceDirectories(Work());
    events.clear();
    fields.clear();
    recorded.clear();
    onPending = nullptr;
  }

  // Per sale, the host confirmed as many charges as the application recorded payments, and no
  // transaction was confirmed twice.
  void ExpectNoDoubleCharge() const {
    std::map<std::string, int> confirmed;
    for (const pgwebsim::LedgerEntry& entry : Ledger())
      if (entry.status == LedgerStatus::kConfirmed) ++confirmed[entry.fiscalRef];
    // The maps are equal only if they name the same sales with the same counts. A sale without a
    // confirmed charge has no entry in either, so after a failed payment both are simply empty.
    EXPECT_EQ(confirmed, recorded);
    std::map<std::string, int> confirmations;
    for (const std::string& line : Calls("PW_iConfirmation(")) {
      // The library's answer for a transaction it no longer has open; seeing it means something
      // was settled a second time.
      EXPECT_FALSE(Contains(line, "PWRET_INVALIDTRN")) << line;
      // Field 1 after splitting at the commas is the request number:
      // "PW_iConfirmation(PWCNF_CNF_AUTO, 1, L000001" gives " 1". Reversals go through the same
      // call and count too.
      ++confirmations[util::Split(line, ',').at(1)];
    }
    for (const auto& [reqNum, count] : confirmations) EXPECT_EQ(count, 1) << "transaction" << reqNum;
  }

  // In the order they happened, so back() is the last thing the application was told.
  Lines events;
  std::vector<TZOViTEFAPIDefinicaoCampo> fields;
  std::map<std::string, int> recorded;  // the payments the application recorded, per sale
  std::deque<int> menuAnswers;
  std::deque<std::string> fieldAnswers;
  std::function<void(TZOViTEFAPI&)> onPending;
};

TEST_F(DriverTest, APaymentSendsItsParametersAndIsConfirmedOnce) {
  struct Case {
    const char* name;
    std::function<bool(TZOViTEFAPI&)> pay;
    Lines sent;
    // Names of items without values. An item that wasn't given must be absent altogether, not sent
    // empty.
    Lines notSent;
  };
  const Case cases[] = {
      {"10.50 on credit",
       [](TZOViTEFAPI& tef) {
         // The amount goes out without a decimal point, 10.50 as 1050, with PWINFO_CURREXP 2
         // saying how many decimals it has.
         return tef.EfetuarPagamento("VENDA-1", Money("10.50"), TZOViTEFModalidadePagamento::tefmpNaoDefinido,
                                     {TZOViTEFTipoCartao::teftcCredito});
       },
       {"PWINFO_FISCALREF, VENDA-1", "PWINFO_CURREXP, 2", "PWINFO_TOTAMNT, 1050", "PWINFO_CURRENCY, 986",
        "PWINFO_CARDTYPE, 1"},
       {"PWINFO_PAYMNTTYPE", "PWINFO_FINTYPE", "PWINFO_INSTALLMENTS", "PWINFO_INSTALLMDATE", "PWINFO_AUTHSYST"}},
      {"by card, debit or voucher, in 3 by the shop, post-dated, through a network",
       [](TZOViTEFAPI& tef) {
         // Set on the driver itself, before the payment that is to go through this network.
         Driver(tef).Autorizador = "REDE";
         // The third decimal is rounded, so 1234.567 is sent as 123457 cents. Debit and voucher
         // are joined in one card type, 6, and 10 June 2024 goes out as 100624, day first.
         return tef.EfetuarPagamento("VENDA-1", Money("1234.567"), TZOViTEFModalidadePagamento::tefmpCartao,
                                     {TZOViTEFTipoCartao::teftcDebito, TZOViTEFTipoCartao::teftcVoucher},
                                     TZOViTEFModalidadeFinanciamento::tefmfParceladoEstabelecimento, 3,
                                     util::DateTime::Encode(2024, 6, 10));
       },
       {"PWINFO_TOTAMNT, 123457", "PWINFO_PAYMNTTYPE, 1", "PWINFO_CARDTYPE, 6", "PWINFO_FINTYPE, 4",
        "PWINFO_INSTALLMENTS, 3", "PWINFO_INSTALLMDATE, 100624", "PWINFO_AUTHSYST, REDE"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    const std::unique_ptr<TZOViTEFAPI> tef = NewComponent();
    tef->Inicializar();
    EXPECT_TRUE(c.pay(*tef));
    EXPECT_EQ(Calls("PW_iNewTransac(PWOPER_SALE)").size(), 1u);
    for (const std::string& sent : c.sent) EXPECT_TRUE(Called("PW_iAddParam(" + sent + ") -> PWRET_OK")) << sent;
    // The comma ends the item's name, so a longer name that starts alike isn't mistaken for it.
    for (const std::string& item : c.notSent) EXPECT_TRUE(Calls("PW_iAddParam(" + item + ",").empty()) << item;
    const TZOViTEFResp& response = tef->UltimaRespostaTEF();
    EXPECT_TRUE(response.Sucesso);
    EXPECT_EQ(response.NSU, "000001");
    ASSERT_EQ(tef->RespostasTEF().Count(), 1);
    // The first stored response carries this line once its confirmation has been sent; the restart
    // tests look for the same mark.
    EXPECT_TRUE(Contains(ResponseFile("ZOVi_000.tef"), "899-001 = S"));
    // The whole list is compared, so a second confirmation fails as well. Only the second case has
    // an empty notSent, and it is the one that chose REDE; the other gets DEMO from the host.
    EXPECT_EQ(Calls("PW_iConfirmation("), Lines{"PW_iConfirmation(PWCNF_CNF_AUTO, 1, L000001, 000001, 1234567890, " +
                                                std::string(c.notSent.empty() ? "REDE" : "DEMO") + ") -> PWRET_OK"});
    EXPECT_EQ(events.back(), "operacao CRT aprovada");
    ExpectNoDoubleCharge();
  }
}

// A payment the driver refuses never reaches the library, and the last transaction's approval
// is not reported again.
TEST_F(DriverTest, APaymentOfNothingIsRefusedAndNotApproved) {
  const std::unique_ptr<TZOViTEFAPI> tef = NewComponent();
  tef->Inicializar();
  // An approved payment has to come first, so that there is an approval which the refused one
  // could wrongly repeat.
  ASSERT_TRUE(tef->EfetuarPagamento("VENDA-1", Money("10.50")));
  EXPECT_EQ(ErrorOf([&] { tef->EfetuarPagamento("VENDA-1", util::Currency()); }), "Valor do Pagamento inválido");
  // Still only the first sale's call: the amount is checked before the library is asked for a
  // transaction.
  EXPECT_EQ(Calls("PW_iNewTransac(PWOPER_SALE)").size(), 1u);
  // A checkout that looks only at the last response must not take the earlier approval for this
  // payment's.
  EXPECT_FALSE(tef->UltimaRespostaTEF().Sucesso);
  EXPECT_EQ(events.back(), "operacao CRT negada");
  // The refusal neither adds a response nor removes the one stored for the first payment.
  EXPECT_EQ(tef->RespostasTEF().Count(), 1);
  EXPECT_EQ(ErrorOf([&] { tef->EfetuarPagamento("", Money("1")); }), "IdentificadorVenda não pode ser vazio");
  EXPECT_FALSE(tef->UltimaRespostaTEF().Sucesso);
  ExpectNoDoubleCharge();
}

TEST_F(DriverTest, APaymentThatFailsIsNeitherStoredNorCharged) {
  struct Case {
    const char* name;
    std::string operation;
    // The message expected for the operator. The cancelled menu has none, since the operator
    // caused that end.
    std::string message;
  };
  const Case cases[] = {
      {"declined", "outcome=decline\n", "TRANSACAO NEGADA"},
      {"timed out", "outcome=timeout\n", "TEMPO ESGOTADO"},
      {"cancelled in a menu", "requests=menu\n", ""},
      {"connection lost after the approval", "outcome=connectionLost\n", "FALHA DE COMUNICACAO COM O HOST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    // The menu section is written for every case but used only where the operation's requests name
    // it. As menuAnswers is empty, the menu is cancelled.
    WriteScenario("[operation 33]\n" + c.operation +
                  "[request menu]\ntype=menu\nidentifier=PWINFO_FINTYPE\noptions=A|B\nvalues=1|2\n");
    const std::unique_ptr<TZOViTEFAPI> tef = NewComponent();
    tef->Inicializar();
    EXPECT_FALSE(tef->EfetuarPagamento("VENDA-1", Money("10.50")));
    EXPECT_FALSE(tef->UltimaRespostaTEF().Sucesso);
    EXPECT_EQ(tef->RespostasTEF().Count(), 0);
    EXPECT_EQ(events.back(), "operacao CRT negada");
    Lines operatorMessages;
    for (const std::string& event : events)
      if (event.ends_with(" 5000")) operatorMessages.push_back(event);
    EXPECT_EQ(operatorMessages, c.message.empty() ? Lines{} : Lines{"mensagem " + c.message + " 5000"});
    // Only confirmations are ruled out. A reversal also goes through PW_iConfirmation, with a
    // PWCNF_REV code, and may be sent after the lost connection.
    EXPECT_TRUE(Calls("PW_iConfirmation(PWCNF_CNF").empty());
    ExpectNoDoubleCharge();
  }
}

TEST_F(DriverTest, DataRequestsAreAnsweredThroughTheComponentsEvents) {
  WriteScenario(
      "[operation 33]\nrequests=menu, parcelas, troco\n"
      "[request menu]\ntype=menu\nidentifier=PWINFO_FINTYPE\nprompt=FORMA DE PAGAMENTO\noptions=A VISTA|PARCELADO\n"
      "values=1|2\n"
      "[request parcelas]\ntype=typed\nidentifier=PWINFO_INSTALLMENTS\nprompt=PARCELAS\nentryTypes=1\n"
      "minLength=1\nmaxLength=2\nvalidation=1\n"
      "[request troco]\ntype=typed\nidentifier=PWINFO_CASHBACKAMT\nprompt=VALOR DO SAQUE\nentryTypes=3\n");
  const std::unique_ptr<TZOViTEFAPI> tef = NewComponent();
  tef->Inicializar();
  // Index 1 is PARCELADO, whose value 2 is what the library must receive.
  menuAnswers = {1};
  // Used in the order of the requests: first the number of instalments, then the cash amount.
  fieldAnswers = {"3", "10.50"};
  EXPECT_TRUE(tef->EfetuarPagamento("VENDA-1", Money("50")));
  EXPECT_TRUE(std::find(events.begin(), events.end(), "menu FORMA DE PAGAMENTO 2") != events.end());
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0].TituloPergunta, "PARCELAS");
  // The scenario's entryTypes=1 arrives as a numeric field and the 3 of the amount as an
  // alphanumeric one, which lets the decimal point be typed. validation=1 becomes valdNaoVazio.
  EXPECT_EQ(fields[0].TipoDeEntrada, TZOViTEFAPITiposEntrada::tedNumerico);
  EXPECT_EQ(fields[0].ValidacaoDado, TZOViTEFAPIValidacaoDado::valdNaoVazio);
  EXPECT_EQ(fields[0].TamanhoMaximo, 2);
  EXPECT_EQ(fields[1].TipoDeEntrada, TZOViTEFAPITiposEntrada::tedAlfaNum);
  EXPECT_TRUE(Called("PW_iAddParam(PWINFO_FINTYPE, 2) -> PWRET_OK"));
  EXPECT_TRUE(Called("PW_iAddParam(PWINFO_INSTALLMENTS, 3) -> PWRET_OK"));
  EXPECT_TRUE(Called("PW_iAddParam(PWINFO_CASHBACKAMT, 1050) -> PWRET_OK")) << "amounts go in cents";
  EXPECT_EQ(tef->UltimaRespostaTEF().QtdParcelas, 3);
}

TEST_F(DriverTest, TheComponentsSettingsReachTheLibrary) {
  struct Case {
    const char* name;
    std::string server;
    std::string destination;
  };
  const Case cases[] = {
      {"address and port", "10.1.1.1:3000", "10.1.1.1:3000"},
      {"address only: the default port", "pos.paygo", "pos.paygo:17502"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    WriteScenario(
        "[operation 33]\nrequests=server+merchant\n"
        "[request server]\ntype=typed\nidentifier=PWINFO_DESTTCPIP\n"
        "[request merchant]\ntype=typed\nidentifier=PWINFO_MERCHNAMEPDC\n");
    const std::unique_ptr<TZOViTEFAPI> tef = NewComponent();
    // The terminal and shop data are filled in before Inicializar(), as a checkout would do.
    tef->DadosTerminal().EnderecoServidor = c.server;
    tef->DadosEstabelecimento().SetRazaoSocial("LOJA DA ESQUINA LTDA");
    tef->Inicializar();
    // Once initialised, the driver refuses another working folder; the payment below shows that
    // the refused change did no harm.
    EXPECT_EQ(ErrorOf([&] { Driver(*tef).SetDiretorioTrabalho(folder_.File("other")); }),
              "TZOViTEFAPIClassPayGoWeb.DiretorioTrabalho não pode ser modificado após TEF Inicializado");
    EXPECT_TRUE(tef->EfetuarPagamento("VENDA-1", Money("1")));
    EXPECT_TRUE(Called("PW_iAddParam(PWINFO_DESTTCPIP, " + c.destination + ") -> PWRET_OK"));
    EXPECT_TRUE(Called("PW_iAddParam(PWINFO_MERCHNAMEPDC, LOJA DA ESQUINA LTDA) -> PWRET_OK"));
    EXPECT_TRUE(Called("PW_iAddParam(PWINFO_AUTNAME, PDV ZOVi) -> PWRET_OK"));
    // The settings answered the requests, so the operator was asked nothing.
    EXPECT_TRUE(fields.empty());
  }
}

TEST_F(DriverTest, TheApplicationWaitsOnThePinPadAndMayAbortIt) {
  WriteScenario(
      "[operation 33]\nrequests=card\n"
      "[request card]\ntype=card\nevents=DISPLAY:INSIRA O CARTAO; NOTHING*5; OK\n");
  const std::unique_ptr<TZOViTEFAPI> tef = NewComponent();
  std::vector<TZOViTEFAPIOperacaoAPI> waited;
  tef->QuandoEsperarOperacao = [&waited](TZOViTEFAPIOperacaoAPI operation, bool& cancel) {
    waited.push_back(operation);
    // Lets two waits pass and cancels at the third, well before the five NOTHING events run out.
    cancel = waited.size() == 3;
  };
  tef->Inicializar();
  EXPECT_FALSE(tef->EfetuarPagamento("VENDA-1", Money("1")));
  // Parentheses, not braces: this builds three equal entries. Exactly three waits means that the
  // loop stopped at once after the cancel.
  EXPECT_EQ(waited, std::vector<TZOViTEFAPIOperacaoAPI>(3, TZOViTEFAPIOperacaoAPI::opapiPinPadLerCartao));
  EXPECT_TRUE(Called("PW_iPPAbort() -> PWRET_OK"));
  EXPECT_TRUE(std::find(events.begin(), events.end(), "mensagem INSIRA O CARTAO -1") != events.end());
}

// After a restart with one payment left unconfirmed, the policy settles it once, the stored
// response itself is marked with its file, and the next payment of the same sale confirms only
// itself: the host charges what the application recorded.
TEST_F(DriverTest, APaymentLeftUnconfirmedIsSettledOnceAfterARestart) {
  struct Case {
    const char* name;
    Policy policy;
    // What the application does when asked, run through onPending. Null for the two policies that
    // settle without asking.
    std::function<void(TZOViTEFAPI&)> decide;
    std::string confirmation;
    LedgerStatus first;
  };
  const Case cases[] = {
      {"confirmed", Policy::tefpenConfirmar, nullptr, "PWCNF_CNF_AUTO", LedgerStatus::kConfirmed},
      {"undone", Policy::tefpenEstornar, nullptr, "PWCNF_REV_MANU_AUT", LedgerStatus::kUndone},
      {"confirmed by the operator", Policy::tefpenPerguntar,
       [](TZOViTEFAPI& tef) { tef.ResolverTransacaoPendente(Status::tefstsSucessoManual); }, "PWCNF_CNF_MANU_AUT",
       LedgerStatus::kConfirmed},
      {"undone by the operator", Policy::tefpenPerguntar,
       [](TZOViTEFAPI& tef) { tef.ResolverTransacaoPendente(Status::tefstsErroDiverso); }, "PWCNF_REV_MANU_AUT",
       LedgerStatus::kUndone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    {
      // The block ends this component's life before the next one starts, as closing the checkout
      // would.
      const std::unique_ptr<TZOViTEFAPI> before = NewComponent();
      // Leaves the approved payment unconfirmed, the state that the restart has to find.
      before->ConfirmarTransacaoAutomaticamente = false;
      before->Inicializar();
      ASSERT_TRUE(before->EfetuarPagamento("VENDA-1", Money("10.50")));
    }
    ASSERT_EQ(Ledger().size(), 1u);
    // Ensures that there is something to settle; without a waiting charge the rest would pass
    // without proving anything.
    ASSERT_EQ(Ledger()[0].status, LedgerStatus::kAwaiting);

    // Set before Inicializar(), because the pending transaction is reported during the start.
    onPending = c.decide;
    const std::unique_ptr<TZOViTEFAPI> after = NewComponent(c.policy);
    after->Inicializar();
    const bool asked = std::find(events.begin(), events.end(),
                                 "pendente Transação Pendente.\r\nRede: DEMO\r\nNSU: 000001") != events.end();
    // Checked both ways: the event must come under tefpenPerguntar and must not come under the
    // other policies.
    EXPECT_EQ(asked, c.policy == Policy::tefpenPerguntar);
    // One line only, with the identifiers of the first payment as read back from its stored
    // response.
    EXPECT_EQ(Calls("PW_iConfirmation("),
              Lines{"PW_iConfirmation(" + c.confirmation + ", 1, L000001, 000001, 1234567890, DEMO) -> PWRET_OK"});
    EXPECT_EQ(Ledger()[0].status, c.first);
    EXPECT_TRUE(Contains(ResponseFile("ZOVi_000.tef"), "899-001 = S"));
    ASSERT_EQ(after->RespostasTEF().Count(), 1);
    // The response in memory has to agree with the file, or the next payment would try to settle
    // it again.
    EXPECT_TRUE(after->RespostasTEF().Items(0).CNFEnviado());

    ASSERT_TRUE(after->EfetuarPagamento("VENDA-1", Money("5")));
    // One for the old payment and one for the new. A third would mean that the first was settled
    // again.
    EXPECT_EQ(Calls("PW_iConfirmation(").size(), 2u);
    EXPECT_EQ(Ledger()[1].status, LedgerStatus::kConfirmed);
    // After a confirmed first payment both sides count two charges for VENDA-1, after an undone
    // one only the second.
    ExpectNoDoubleCharge();
  }
}

// A host that settled a stored payment already answers that it knows no such transaction: the
// response counts as settled, and neither the start nor the next payments fail.
TEST_F(DriverTest, AStoredPaymentTheHostAlreadySettledBlocksNothing) {
  using Start = TZOViTEFTratamentoTransacaoInicializacao;
  // The stored payment is met at different moments: with tefopiProcessarPendentes the start
  // processes it, with tefopiNenhum the start leaves it alone. The outcome must be the same.
  for (const Start start : {Start::tefopiProcessarPendentes, Start::tefopiNenhum}) {
    SCOPED_TRACE(static_cast<int>(start));
    Reset();
    {
      const std::unique_ptr<TZOViTEFAPI> before = NewComponent();
      before->ConfirmarTransacaoAutomaticamente = false;
      before->Inicializar();
      ASSERT_TRUE(before->EfetuarPagamento("VENDA-1", Money("10.50")));
      // Goes straight to the library, so the host settles the payment while the component's stored
      // response stays unmarked.
      Driver(*before).TEFPayGoAPI().FinalizarTransacao(PWCNF_CNF_MANU_AUT, "1", "L000001", "000001", "1234567890",
                                                       "DEMO");
    }
    const std::unique_ptr<TZOViTEFAPI> after = NewComponent();
    // Has to stand between creating and initialising the component, as it governs what the start
    // does.
    after->SetTratamentoTransacaoInicializacao(start);
    after->Inicializar();
    EXPECT_TRUE(after->EfetuarPagamento("VENDA-2", Money("5")));
    // The second payment shows that the settled response isn't tried again each time.
    EXPECT_TRUE(after->EfetuarPagamento("VENDA-2", Money("7")));
    // Counts attempts by the new component only, as the settlement above used PWCNF_CNF_MANU_AUT.
    // The comma after the 1 keeps request numbers such as 10 out.
    EXPECT_EQ(Calls("PW_iConfirmation(PWCNF_CNF_AUTO, 1,").size(), 1u) << "tried once";
    EXPECT_TRUE(Contains(LogFile(),
                         "  Transação 1 já finalizada no host: A transação informada para confirmação "
                         "não existe ou já foi confirmada anteriormente"));
    EXPECT_TRUE(Contains(ResponseFile("ZOVi_000.tef"), "899-001 = S"));
    // Entry 0 is the payment settled earlier; 1 and 2 are the two for VENDA-2.
    // ExpectNoDoubleCharge() would fail here, because transaction 1 is deliberately sent for
    // confirmation twice.
    EXPECT_EQ(Ledger()[1].status, LedgerStatus::kConfirmed);
    EXPECT_EQ(Ledger()[2].status, LedgerStatus::kConfirmed);
  }
}

// The host reports a pending transaction the component never stored: under tefpenPerguntar
// the library sends nothing and the application decides through the component.
TEST_F(DriverTest, APendingTransactionReportedByTheHostIsLeftToTheApplication) {
  struct Case {
    const char* name;
    std::function<void(TZOViTEFAPI&)> decide;
    LedgerStatus status;
  };
  const Case cases[] = {
      {"left pending", nullptr, LedgerStatus::kAwaiting},
      {"undone", [](TZOViTEFAPI& tef) { tef.ResolverTransacaoPendente(Status::tefstsErroDiverso); },
       LedgerStatus::kUndone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    WriteScenario("[operation 33]\nreportPending=1\n");
    const std::unique_ptr<TZOViTEFAPI> tef = NewComponent(Policy::tefpenPerguntar);
    tef->Inicializar();
    TZOViTEFPGWebAPI& library = Driver(*tef).TEFPayGoAPI();
    TZOViTEFParametros amount;
    amount.Add("37=700");
    // This sale bypasses the component, so the host has a pending transaction for which no
    // response is stored.
    library.IniciarTransacao(PWOPER_SALE, &amount);
    ASSERT_TRUE(library.ExecutarTransacao());
    // Set only now, right before the payment whose refusal raises the event.
    onPending = c.decide;
    // The new payment fails whatever the application decides; it only brings the pending one to
    // light.
    EXPECT_FALSE(tef->EfetuarPagamento("VENDA-2", Money("10")));
    EXPECT_TRUE(std::find(events.begin(), events.end(), "pendente Transação Pendente.\r\nRede: DEMO\r\nNSU: 000001") !=
                events.end());
    EXPECT_EQ(Ledger()[0].status, c.status);
    // Reversals aren't ruled out, since the second case sends one by the application's own
    // decision.
    EXPECT_TRUE(Calls("PW_iConfirmation(PWCNF_CNF").empty()) << "the library sent nothing itself";
    EXPECT_EQ(tef->RespostasTEF().Count(), 0);
  }
}

TEST_F(DriverTest, AdministrativeFunctionsRunTheirOperation) {
  struct Case {
    const char* name;
    std::function<bool(TZOViTEFAPI&)> run;
    std::string operation;
  };
  // A text code is taken as the operation's number: 40 gives PWOPER_SETTLEMNT and 1
  // PWOPER_INSTALL. 300 is above 255, the highest operation code, and opens the administrative
  // menu instead.
  const Case cases[] = {
      {"the administrative menu",
       [](TZOViTEFAPI& tef) { return tef.EfetuarAdministrativa(TZOViTEFOperacao::tefopAdministrativo); },
       "PWOPER_ADMIN"},
      {"reprint", [](TZOViTEFAPI& tef) { return tef.EfetuarAdministrativa(TZOViTEFOperacao::tefopReimpressao); },
       "PWOPER_REPRINT"},
      {"a code above 255", [](TZOViTEFAPI& tef) { return tef.EfetuarAdministrativa("300"); }, "PWOPER_ADMIN"},
      {"a code of an operation", [](TZOViTEFAPI& tef) { return tef.EfetuarAdministrativa("40"); }, "PWOPER_SETTLEMNT"},
      {"the installation", [](TZOViTEFAPI& tef) { return tef.EfetuarAdministrativa("1", "VENDA-9"); },
       "PWOPER_INSTALL"},
  };
  // One component serves all the cases, so the loop looks at the last call and the last event
  // rather than at totals.
  const std::unique_ptr<TZOViTEFAPI> tef = NewComponent();
  Driver(*tef).Autorizador = "CIELO";
  tef->Inicializar();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.run(*tef));
    EXPECT_EQ(Calls("PW_iNewTransac(").back(), "PW_iNewTransac(" + c.operation + ") -> PWRET_OK");
    EXPECT_EQ(events.back(), "operacao ADM aprovada");
  }
  EXPECT_TRUE(Called("PW_iAddParam(PWINFO_AUTHSYST, CIELO) -> PWRET_OK"));
  // Exactly one, as a single case names a sale and the others must not inherit it.
  EXPECT_EQ(Calls("PW_iAddParam(PWINFO_FISCALREF, VENDA-9)").size(), 1u) << "the sale, when one is given";
}

TEST_F(DriverTest, ACancellationNamesTheOriginalTransaction) {
  const std::unique_ptr<TZOViTEFAPI> tef = NewComponent();
  tef->Inicializar();
  ASSERT_TRUE(tef->EfetuarPagamento("VENDA-1", Money("10.50"), TZOViTEFModalidadePagamento::tefmpNaoDefinido,
                                    {TZOViTEFTipoCartao::teftcCredito}));
  const TZOViTEFResp& paid = tef->RespostasTEF().Items(0);
  // Copied out of the stored response, because the cancellation adds another response to the list
  // that the reference points into.
  const std::string nsu = paid.NSU;
  const std::string authorisation = paid.CodigoAutorizacaoTransacao;
  EXPECT_TRUE(tef->CancelarTransacao(nsu, authorisation, Now(), Money("10.50"), "L000001", "DEMO"));
  EXPECT_EQ(Calls("PW_iNewTransac(").back(), "PW_iNewTransac(PWOPER_SALEVOID) -> PWRET_OK");
  // The call gives the NSU, authorisation, time, amount and network. Request number, card type and
  // virtual merchant aren't among its arguments and have to come from the stored payment. The date
  // goes out as day, month, year, 100524, and the authorisation under two items.
  const Lines sentItems = {"PWINFO_TRNORIGNSU, 000001",
                           "PWINFO_TRNORIGDATE, 100524",
                           "PWINFO_TRNORIGTIME, 143000",
                           "PWINFO_TRNORIGAMNT, 1050",
                           "PWINFO_TRNORIGAUTH, " + authorisation,
                           "PWINFO_TRNORIGAUTHCODE, " + authorisation,
                           "PWINFO_TRNORIGLOCREF, L000001",
                           "PWINFO_TRNORIGREQNUM, 1",
                           "PWINFO_CARDTYPE, 1",
                           "PWINFO_VIRTMERCH, 1234567890",
                           "PWINFO_AUTHSYST, DEMO"};
  for (const std::string& sent : sentItems) EXPECT_TRUE(Called("PW_iAddParam(" + sent + ") -> PWRET_OK")) << sent;
  EXPECT_EQ(events.back(), "operacao CNC aprovada");
  // The cancellation is stored beside the payment, which stays in the list.
  EXPECT_EQ(tef->RespostasTEF().Count(), 2);
}

TEST_F(DriverTest, FinalisingATransactionThatIsNotStoredIsRefused) {
  const std::unique_ptr<TZOViTEFAPI> tef = NewComponent();
  tef->Inicializar();
  // The message puts the three identifiers in brackets, so the operator can tell which transaction
  // was meant.
  EXPECT_EQ(ErrorOf([&] { tef->FinalizarTransacao("REDE", "NSU", "FIN", Status::tefstsSucessoManual); }),
            "Transação não encontrada [REDE NSU FIN]");
  // With nothing pending, a decision is an error rather than being silently ignored.
  EXPECT_EQ(ErrorOf([&] { tef->ResolverTransacaoPendente(Status::tefstsSucessoManual); }), "Não há transação Pendente");
}

TEST_F(DriverTest, TheCustomerTypesADatumOnThePinPad) {
  struct Case {
    const char* name;
    TZOViTEFAPIDadoPinPad datum;
    std::int32_t timeout;
    // What the customer types, or the name of a return code to make the call fail.
    std::string userData;
    std::string call;
    std::string answer;
  };
  // The expected call holds the prompt, the shortest and longest length and the time limit. The
  // limit is given in milliseconds and sent in whole seconds, cut off rather than rounded: 45500
  // becomes 45. A phone may have 8 or 9 digits, while a CPF must have 11 and a CNPJ 14.
  const Case cases[] = {
      {"a CPF in 30 s", TZOViTEFAPIDadoPinPad::dpCPF, 30000, "12345678909", "PWDPIN_DIGITE_O_CPF, 11, 11, 30",
       "12345678909"},
      {"a phone in 60 s", TZOViTEFAPIDadoPinPad::dpFone, 60000, "999887766", "PWDPIN_DIGITE_O_TELEFONE, 8, 9, 60",
       "999887766"},
      {"a CNPJ, timed out", TZOViTEFAPIDadoPinPad::dpRedCNPJ, 45500, "PWRET_TIMEOUT",
       "PWDPIN_REDIGITE_O_CNPJ, 14, 14, 45", ""},
  };
  const std::unique_ptr<TZOViTEFAPI> tef = NewComponent();
  tef->Inicializar();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written while the component is already initialised, so each call must see the scenario as it
    // is then.
    WriteScenario("[library]\nuserData=" + c.userData + "\n");
    // A timeout gives an empty answer, not an exception.
    EXPECT_EQ(tef->ObterDadoPinPad(c.datum, c.timeout), c.answer);
    // back() is this case's call, as the earlier ones stay in the log. The comparison stops before
    // the result, which differs in the timed-out case.
    EXPECT_TRUE(Calls("PW_iPPGetUserData(").back().starts_with("PW_iPPGetUserData(" + c.call + ") -> "));
  }
}

TEST_F(DriverTest, EachLibraryVariantStartsOrIsTheStartsError) {
  struct Case {
    const char* name;
    StandinVariant variant;
    // Only a prefix, because the message ends with the path of the library copy.
    std::string error;  // a prefix; empty: starts
  };
  const Case cases[] = {
      {"every entry point", StandinVariant::kFull, ""},
      {"without the optional ones", StandinVariant::kWithoutOptional, ""},
      {"without a required one", StandinVariant::kWithoutRequired,
       "Erro ao carregar a função: PW_iTransactionInquiry de: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    const std::unique_ptr<TZOViTEFAPI> tef = NewComponent(Policy::tefpenConfirmar, c.variant);
    const std::string error = ErrorOf([&] { tef->Inicializar(); });
    // Where no error is expected, the text for "nothing thrown" is asked for explicitly; an empty
    // prefix would match anything.
    EXPECT_TRUE(error.starts_with(c.error.empty() ? "(nothing thrown)" : c.error)) << error;
    EXPECT_EQ(tef->Inicializado(), c.error.empty());
    if (c.error.empty()) {
      // Starting isn't enough: the variant without the optional entry points must also carry a
      // payment through.
      EXPECT_TRUE(tef->EfetuarPagamento("VENDA-1", Money("1")));
    }
  }
  const std::unique_ptr<TZOViTEFAPI> missing = NewComponent();
  Driver(*missing).TEFPayGoAPI().SetPathLib(folder_.File("nowhere"));
  // With no library in the folder, the first entry point looked up, PW_iInit, is the one that the
  // error names.
  EXPECT_EQ(ErrorOf([&] { missing->Inicializar(); }),
            "Erro ao carregar a função: PW_iInit de: " + folder_.File("nowhere") + "/libPGWebLib.so");
  EXPECT_FALSE(missing->Inicializado());
}

// Card numbers, expiry dates and passwords typed during the operations reach neither the log
// file nor the response files.
TEST_F(DriverTest, NoCardNumberNorPasswordIsWrittenInClear) {
  // FALLBACK makes the driver ask for the card by keyboard, which puts the full number and expiry
  // date through the component. Operation 32 adds a password.
  WriteScenario(
      "[operation 33]\nrequests=card\n"
      "[request card]\ntype=card\ncardEntry=2\nevents=FALLBACK\nvalidation=2\n"
      "[operation 32]\nrequests=password\n"
      "[request password]\ntype=userAuth\nidentifier=PWINFO_AUTHMNGTUSER\n");
  const std::unique_ptr<TZOViTEFAPI> tef = NewComponent();
  tef->Inicializar();
  // Used across both operations: card number and expiry in the payment, the password in the
  // administrative function.
  fieldAnswers = {"4111 1111 1111 1111", "07/29", "S3nh@Forte"};
  // Both operations must succeed, or there would be nothing written to search.
  ASSERT_TRUE(tef->EfetuarPagamento("VENDA-1", Money("10.50")));
  ASSERT_TRUE(tef->EfetuarAdministrativa(TZOViTEFOperacao::tefopAdministrativo));
  std::string written = LogFile();
  for (const auto& entry : std::filesystem::directory_iterator(Tef()))
    if (entry.path().extension() == ".tef") written += util::ReadTextFile(entry.path().string());
  // Shows that the card did reach the files, so the searches below aren't passing on empty text.
  EXPECT_TRUE(Contains(written, "411111******1111")) << "the card is there, masked";
  // Card and expiry are looked for both as typed and without separators, since the checks reduce
  // 07/29 to 0729 before it is used.
  for (const char* secret : {"4111111111111111", "4111 1111 1111 1111", "0729", "07/29", "S3nh@Forte"})
    EXPECT_FALSE(Contains(written, secret)) << secret;
  EXPECT_EQ(tef->RespostasTEF().Items(0).NFCeSAT.UltimosQuatroDigitos, "1111");
}

}  // namespace
}  // namespace tef::testing
