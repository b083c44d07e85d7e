// The PayGo Web binding over the stand-in library loaded with dlopen: loading, initialisation,
// the transaction loop, cancellations, pending transactions, the idle timer and the PIN pad's
// own services.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "tef/tests/pgweb_binding_fixture.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"
#include "util/strings.h"

namespace tef::testing {
namespace {

// Returns a fixed text when nothing is thrown, so one comparison serves both the rows that succeed
// and those that fail.
std::string ErrorOf(const std::function<void()>& action) {
  return testsupport::ThrownMessage<EZOViTEFErro>(action, "(nothing thrown)");
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A missing optional entry point is just logged and initialisation goes on. A missing required one
// leaves the binding neither loaded nor initialised, and later calls raise the same error again.
TEST_F(BindingTest, TheLibraryIsBoundByItsVariantAndAMissingOneIsTheOperationsError) {
  struct Case {
    const char* name;
    std::string folder;
    std::string error;  // empty: initialises
    // Empty: the log is not checked for this row.
    std::string logged;
  };
  const std::string full = LibraryFolder(StandinVariant::kFull);
  const std::string withoutOptional = LibraryFolder(StandinVariant::kWithoutOptional);
  const std::string withoutRequired = LibraryFolder(StandinVariant::kWithoutRequired);
  const std::string nowhere = folder_.File("nowhere");
  // A folder without the library is reported through the name of an entry point, PW_iInit, rather
  // than as a missing file.
  const Case cases[] = {
      {"every entry point", full, "", "   PW_iGetOperationsEx"},
      {"without the optional ones", withoutOptional, "",
       "     Função não requerida: PW_iPPGetPINBlock não encontrada em: " + withoutOptional + "/libPGWebLib.so"},
      {"without a required one", withoutRequired,
       "Erro ao carregar a função: PW_iTransactionInquiry de: " + withoutRequired + "/libPGWebLib.so", ""},
      {"no library", nowhere, "Erro ao carregar a função: PW_iInit de: " + nowhere + "/libPGWebLib.so", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restart has to come before SetPathLib, because the path is refused while the library is
    // initialised.
    Restart();
    api.SetPathLib(c.folder);
    EXPECT_EQ(ErrorOf([&] { api.Inicializar(); }), c.error.empty() ? "(nothing thrown)" : c.error);
    EXPECT_EQ(api.Inicializada(), c.error.empty());
    EXPECT_EQ(api.Carregada(), c.error.empty());
    if (!c.logged.empty()) {
      EXPECT_TRUE(Contains(LogText(), c.logged + "\n")) << LogText();
    }
    if (!c.error.empty()) {
      EXPECT_TRUE(Contains(LogText(), "EZOViTEFPayGoWeb: " + c.error)) << LogText();
      // ObterInfo is called without a successful Inicializar and must give the loading error, not
      // some failure of its own.
      EXPECT_EQ(ErrorOf([&] { api.ObterInfo(PWINFO_RESULTMSG); }), c.error) << "every use meets it";
    }
  }
}

TEST_F(BindingTest, MissingCallbacksAreReportedInOrder) {
  // Uses its own binding, since the fixture's already has its callbacks. They are copied over one
  // at a time, and each copy moves the complaint on to the next missing one.
  TZOViTEFPGWebAPI bare;
  bare.SetPathLib(LibraryFolder());
  bare.SetDiretorioTrabalho(Work());
  EXPECT_EQ(ErrorOf([&] { bare.Inicializar(); }), "Evento OnObtemCampo não atribuido");
  bare.OnObtemCampo = api.OnObtemCampo;
  EXPECT_EQ(ErrorOf([&] { bare.Inicializar(); }), "Evento OnExibeMenu não atribuido");
  bare.OnExibeMenu = api.OnExibeMenu;
  EXPECT_EQ(ErrorOf([&] { bare.Inicializar(); }), "Evento OnExibeMensagem não atribuido");
  bare.OnExibeMensagem = api.OnExibeMensagem;
  EXPECT_EQ(ErrorOf([&] { bare.Inicializar(); }), "Evento OnAguardaPinPad não atribuido");
  bare.OnAguardaPinPad = api.OnAguardaPinPad;
  // A missing QR code callback raises no error: Inicializar changes the setting instead, so the
  // value read back differs from the one set here.
  bare.ExibicaoQRCode = TZOViTEFPGWebAPIExibicaoQRCode::qreExibirNoCheckOut;
  bare.Inicializar();
  EXPECT_TRUE(bare.Inicializada());
  EXPECT_EQ(bare.ExibicaoQRCode, TZOViTEFPGWebAPIExibicaoQRCode::qreExibirNoPinPad)
      << "without OnExibeQRCode the QR code goes to the PIN pad";
}

// A failed initialisation leaves the library uninitialised, so a retry meets the same check.
TEST_F(BindingTest, AFailedInitialisationFailsAgainOnRetry) {
  const std::string library = api.PathLib() + "/libPGWebLib.so";
  struct Case {
    const char* name;
    std::string scenario;
    std::string error;
  };
  // Version parts weigh from left to right: 0003.9999.9999.9999 is older because its first part is
  // lower, and 0004.0000.0100.0000 is newer because 100 exceeds 82. A version with three parts is
  // refused even though those three match the minimum.
  const Case cases[] = {
      {"working folder not writable", "writeError=1", "Falha de gravação no diretório " + Work()},
      {"one build older", "version=0004.0000.0082.0002",
       "Biblioteca " + library + " tem versão 0004.0000.0082.0002, inferior a 0004.0000.0082.0003"},
      {"older major", "version=0003.9999.9999.9999",
       "Biblioteca " + library + " tem versão 0003.9999.9999.9999, inferior a 0004.0000.0082.0003"},
      {"a part missing", "version=0004.0000.0082",
       "Biblioteca " + library + " tem versão 0004.0000.0082, inferior a 0004.0000.0082.0003"},
      {"the minimum", "version=0004.0000.0082.0003", ""},
      {"a later minor, compared as a number", "version=0004.0000.0100.0000", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    WriteScenario("[library]\n" + c.scenario + "\n");
    // In the failing rows the second attempt would pass silently if the first had left the binding
    // marked as initialised. In the good rows it shows that initialising twice does no harm.
    for (int attempt = 1; attempt <= 2; ++attempt) {
      SCOPED_TRACE(attempt);
      EXPECT_EQ(ErrorOf([&] { api.Inicializar(); }), c.error.empty() ? "(nothing thrown)" : c.error);
      EXPECT_EQ(api.Inicializada(), c.error.empty());
    }
    if (c.error.empty()) {
      // Rows without an error are all version rows, so the text after the equals sign is the
      // version the library was told to report.
      EXPECT_EQ(api.VersaoLib(), util::Split(c.scenario, '=').back());
    }
  }
}

TEST_F(BindingTest, TheLibrarysPlaceCannotChangeOnceInitialised) {
  api.Inicializar();
  const std::string refused = "Biblioteca PGWebLib já foi inicializada";
  EXPECT_EQ(ErrorOf([&] { api.SetPathLib(folder_.File("other")); }), refused);
  EXPECT_EQ(ErrorOf([&] { api.SetDiretorioTrabalho(folder_.File("other")); }), refused);
  // Setting the folder it already has is accepted even while initialised; just a real change is
  // refused.
  EXPECT_EQ(ErrorOf([&] { api.SetDiretorioTrabalho(Work()); }), "(nothing thrown)") << "unchanged";
  // Clearing the flag unloads the library, which makes its settings changeable again. Setting it
  // to true below runs the initialisation, and that is when the new folder gets created.
  api.SetInicializada(false);
  EXPECT_FALSE(api.Carregada());
  api.SetDiretorioTrabalho(folder_.File("other"));
  api.SetInicializada(true);
  EXPECT_TRUE(util::DirectoryExists(folder_.File("other"))) << "the working folder is created";
}

TEST_F(BindingTest, TheOperationsOnOfferComeFromTheOptionalEntryPoint) {
  api.Inicializar();
  // The five operations are those the test library offers, with the sale first.
  const std::vector<PW_OperationsEx> offered = api.ObterOperacoes(PWOPER_NULL);
  ASSERT_EQ(offered.size(), 5u);
  EXPECT_EQ(offered[0].bOperType, PWOPER_SALE);
  EXPECT_EQ(std::string(offered[0].szOperName), "VENDA");
  Restart();
  api.SetPathLib(LibraryFolder(StandinVariant::kWithoutOptional));
  api.Inicializar();
  // Without the entry point the answer is an empty list and not an error, so callers must be ready
  // for no operations at all.
  EXPECT_TRUE(api.ObterOperacoes(PWOPER_NULL).empty());
}

TEST_F(BindingTest, ALibraryNotInstalledStartsSoItsInstallationCanRun) {
  WriteScenario("[library]\nnotInstalled=1\n");
  // Initialisation succeeds here and the version check is skipped, with a note in the log.
  // Refusing at this point would also block the installation transaction, which is the one that is
  // needed.
  api.Inicializar();
  EXPECT_TRUE(api.Inicializada());
  EXPECT_TRUE(Contains(LogText(), "  Versão não verificada: É necessário efetuar uma transação de Instalação"));
  EXPECT_EQ(ErrorOf([&] { api.IniciarTransacao(PWOPER_SALE); }), "É necessário efetuar uma transação de Instalação");
  // The refused sale must not stay open, or the installation below could not start.
  EXPECT_FALSE(api.EmTransacao());
  EXPECT_TRUE(Run(PWOPER_INSTALL));
}

TEST_F(BindingTest, EveryTransactionCarriesTheApplicationAndItsCapabilities) {
  struct Case {
    const char* name;
    std::function<void(TZOViTEFPGWebAPI&)> settings;
    std::string capabilities;
    std::string qrPreference;  // empty: not sent
  };
  // The capabilities are a sum of powers of two. With nothing optional 4 remains; the three
  // settings turned off in that row account for the other 392 (256 + 128 + 8) of the default 396.
  // The five switched on in the third row add 115 (64 + 32 + 16 + 2 + 1), giving 511. The default
  // and the PIN pad row have the same sum and differ just in the preference sent.
  const Case cases[] = {
      {"defaults", [](TZOViTEFPGWebAPI&) {}, "396", ""},
      {"nothing optional",
       [](TZOViTEFPGWebAPI& a) {
         a.SuportaViasDiferenciadas = false;
         a.ExibeMensagemCheckout = false;
         a.ExibicaoQRCode = TZOViTEFPGWebAPIExibicaoQRCode::qreNaoSuportado;
       },
       "4", ""},
      {"everything, QR codes on the checkout",
       [](TZOViTEFPGWebAPI& a) {
         a.SuportaSaque = a.SuportaDesconto = a.ImprimeViaClienteReduzida = true;
         a.UtilizaSaldoTotalVoucher = a.RemocaoCartaoPinPad = true;
         a.ExibicaoQRCode = TZOViTEFPGWebAPIExibicaoQRCode::qreExibirNoCheckOut;
       },
       "511", "2"},
      {"QR codes on the PIN pad",
       [](TZOViTEFPGWebAPI& a) { a.ExibicaoQRCode = TZOViTEFPGWebAPIExibicaoQRCode::qreExibirNoPinPad; }, "396", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // The spaces around the name are there on purpose: the library must receive it trimmed.
    api.SetNomeAplicacao("  PDV ZOVi  ");
    api.SetVersaoAplicacao("2.1");
    api.SetSoftwareHouse("LOJA SOFT");
    // Restart does not touch these settings, so they are copied from a fresh binding before each
    // row; otherwise the choices of one row would leak into the next.
    const TZOViTEFPGWebAPI defaults;
    api.SuportaSaque = defaults.SuportaSaque;
    api.SuportaDesconto = defaults.SuportaDesconto;
    api.ImprimeViaClienteReduzida = defaults.ImprimeViaClienteReduzida;
    api.SuportaViasDiferenciadas = defaults.SuportaViasDiferenciadas;
    api.UtilizaSaldoTotalVoucher = defaults.UtilizaSaldoTotalVoucher;
    api.RemocaoCartaoPinPad = defaults.RemocaoCartaoPinPad;
    api.ExibeMensagemCheckout = defaults.ExibeMensagemCheckout;
    api.ExibicaoQRCode = defaults.ExibicaoQRCode;
    c.settings(api);
    EXPECT_TRUE(Run(PWOPER_ADMIN));
    EXPECT_TRUE(Called("PW_iAddParam(PWINFO_AUTNAME, PDV ZOVi) -> PWRET_OK"));
    EXPECT_TRUE(Called("PW_iAddParam(PWINFO_AUTVER, 2.1) -> PWRET_OK"));
    EXPECT_TRUE(Called("PW_iAddParam(PWINFO_AUTDEV, LOJA SOFT) -> PWRET_OK"));
    EXPECT_TRUE(Called("PW_iAddParam(PWINFO_AUTCAP, " + c.capabilities + ") -> PWRET_OK")) << CallLog();
    EXPECT_TRUE(Called("PW_iAddParam(PWINFO_MERCHADDDATA4, ZOViTEFPGWebAPI 1.0.1) -> PWRET_OK"));
    const Lines preference = Calls("PW_iAddParam(PWINFO_DSPQRPREF");
    if (c.qrPreference.empty()) {
      EXPECT_TRUE(preference.empty());
    } else {
      EXPECT_FALSE(preference.empty());
      // The preference may appear in the log more than once, and each occurrence must carry the
      // value of the row.
      for (const std::string& line : preference)
        EXPECT_EQ(line, "PW_iAddParam(PWINFO_DSPQRPREF, " + c.qrPreference + ") -> PWRET_OK");
    }
  }
}

TEST_F(BindingTest, BusyAnswersArePolledEvery300MillisecondsUntilTheApproval) {
  // Scenario sections are keyed by operation number; 33 is the one that governs PWOPER_SALE in
  // these tests.
  WriteScenario("[operation 33]\nbusy=2\n");
  api.Inicializar();
  // Time and call count are noted after initialisation, so the differences below belong to the
  // transaction alone. Two busy answers mean two waits of 300 ms, 600 in all, and three calls
  // counting the one that approves.
  const auto before = timing_->Elapsed();
  const std::size_t calls = Calls("PW_iExecTransac()").size();
  api.IniciarTransacao(PWOPER_SALE);
  // Parameters can still be added between opening a transaction and executing it.
  api.AdicionarParametro(PWINFO_TOTAMNT, "100");
  EXPECT_TRUE(api.ExecutarTransacao());
  EXPECT_EQ((timing_->Elapsed() - before).count(), 600);
  EXPECT_EQ(Calls("PW_iExecTransac()").size() - calls, 3u);
  EXPECT_EQ(api.DadosDaTransacao().ValueInfo(PWINFO_RET), "0");
  EXPECT_EQ(api.DadosDaTransacao().ValueInfo(PWINFO_TOTAMNT), "100");
  EXPECT_FALSE(api.EmTransacao());
  EXPECT_EQ(events.back(), "mensagem  | tmTodas -1") << "the screens are cleared at the end";
}

// A cancellation shows the library's text to the operator for 5 s and its PIN-pad text, and
// undoes the transaction only when the library says it awaits confirmation.
TEST_F(BindingTest, ACancelledTransactionIsUndoneOnlyWhenItAwaitsConfirmation) {
  struct Case {
    const char* name;
    std::string outcome;
    bool undone;
  };
  // Both rows end with the same code and the same messages. What differs is whether the host had
  // already recorded an approval, which is what decides if there is anything to undo.
  const Case cases[] = {
      {"cancelled before the host", "cancel", false},
      {"cancelled on the PIN pad after the host approved", "cancelAfterApproval", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    WriteScenario("[operation 33]\noutcome=" + c.outcome + "\ncancelMessage=CANCELADO PELO CLIENTE\n");
    EXPECT_FALSE(Run(PWOPER_SALE, {"37=100"}));
    EXPECT_EQ(api.DadosDaTransacao().ValueInfo(PWINFO_RET), "-2491");
    EXPECT_EQ(Events("mensagem CANCELADO"), Lines{"mensagem CANCELADO PELO CLIENTE | tmOperador 5000"});
    EXPECT_TRUE(Called("PW_iPPDisplay(CANCELADA) -> PWRET_OK"));
    // After the status, the call carries the request number, local reference, external reference,
    // merchant and authoriser that identify the transaction, in the order
    // OnAvaliarTransacaoPendente also receives them.
    const Lines confirmations = Calls("PW_iConfirmation(");
    if (c.undone) {
      EXPECT_EQ(confirmations,
                Lines{"PW_iConfirmation(PWCNF_REV_ABORT, 1, L000001, 000001, 1234567890, DEMO) -> PWRET_OK"});
      ASSERT_EQ(Ledger().size(), 1u);
      EXPECT_EQ(Ledger()[0].status, pgwebsim::LedgerEntry::Status::kUndone);
    } else {
      EXPECT_TRUE(confirmations.empty());
      // Nothing reached the host's ledger, so sending a reversal here would refer to a transaction
      // that does not exist.
      EXPECT_TRUE(Ledger().empty());
    }
  }
}

TEST_F(BindingTest, EachFinalCodeEndsWithItsMessage) {
  struct Case {
    const char* name;
    std::string operation;
    std::string code;
    std::string message;
  };
  // Keep the lost connection as the last row: Restart deletes the ledger before each row, so the
  // checks after the loop see what the final row left behind.
  const Case cases[] = {
      {"declined", "outcome=decline\nresultMessage=SALDO INSUFICIENTE\n", "-2596", "SALDO INSUFICIENTE"},
      {"timed out", "outcome=timeout\n", "-2490", "TEMPO ESGOTADO"},
      {"a mandatory item missing", "mandatory=PWINFO_TOTAMNT\n", "-2483", "Parâmetros obrigatórios não informados"},
      {"connection lost after the approval", "outcome=connectionLost\n", "-2582", "FALHA DE COMUNICACAO COM O HOST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    WriteScenario("[operation 33]\n" + c.operation);
    EXPECT_FALSE(Run(PWOPER_SALE));
    EXPECT_EQ(api.DadosDaTransacao().ValueInfo(PWINFO_RET), c.code);
    EXPECT_EQ(Events("mensagem " + c.message), Lines{"mensagem " + c.message + " | tmOperador 5000"});
  }
  // The approval whose answer was lost awaited confirmation: it is undone, nothing is charged.
  ASSERT_EQ(Ledger().size(), 1u);
  EXPECT_EQ(Ledger()[0].status, pgwebsim::LedgerEntry::Status::kUndone);
}

// The host holds an unconfirmed approval and reports it at the next transaction: the binding
// confirms it, undoes it, or leaves the decision to OnAvaliarTransacaoPendente.
TEST_F(BindingTest, APendingTransactionIsSettledByThePolicy) {
  struct Case {
    const char* name;
    bool confirmOnHost;
    bool asks;
    std::string confirmation;  // empty: nothing sent
    pgwebsim::LedgerEntry::Status status;
  };
  using Status = pgwebsim::LedgerEntry::Status;
  // In the last row the policy says confirm, yet nothing is sent: when the callback is set, its
  // decision takes precedence over ConfirmarTransacoesPendentesNoHost.
  const Case cases[] = {
      {"confirmed", true, false, "PW_iConfirmation(PWCNF_CNF_MANU_AUT, 1, L000001, 000001, 1234567890, DEMO)",
       Status::kConfirmed},
      {"undone", false, false, "PW_iConfirmation(PWCNF_REV_MANU_AUT, 1, L000001, 000001, 1234567890, DEMO)",
       Status::kUndone},
      {"left to the application", true, true, "", Status::kAwaiting},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    WriteScenario("[operation 32]\nreportPending=1\n");
    api.ConfirmarTransacoesPendentesNoHost = c.confirmOnHost;
    std::string asked;
    // Restart keeps callbacks, so this is cleared for each row; a handler left in place would
    // override the policy under test.
    api.OnAvaliarTransacaoPendente = nullptr;
    if (c.asks) {
      api.OnAvaliarTransacaoPendente = [&](std::uint32_t& status, const std::string& reqNum, const std::string& locRef,
                                           const std::string& extRef, const std::string& virtMerch,
                                           const std::string& authSyst) {
        asked = std::to_string(status) + " " + reqNum + " " + locRef + " " + extRef + " " + virtMerch + " " + authSyst;
        // Setting the status to zero tells the binding to send no confirmation, so the entry stays
        // awaiting in the ledger.
        status = 0;
      };
    }
    // A successful sale is not confirmed by running it. Its entry stays pending at the host, and
    // that is what the ADMIN operation below runs into.
    ASSERT_TRUE(Run(PWOPER_SALE, {"37=100"}));
    EXPECT_FALSE(Run(PWOPER_ADMIN));
    // Settling the pending sale does not complete the ADMIN operation: it ends as failed with this
    // code whichever way the sale was settled.
    EXPECT_EQ(api.DadosDaTransacao().ValueInfo(PWINFO_RET), "-2599");
    const Lines confirmations = Calls("PW_iConfirmation(");
    if (c.confirmation.empty()) {
      EXPECT_TRUE(confirmations.empty());
      EXPECT_EQ(asked, "12833 1 L000001 000001 1234567890 DEMO");
    } else {
      EXPECT_EQ(confirmations, Lines{c.confirmation + " -> PWRET_OK"});
    }
    ASSERT_EQ(Ledger().size(), 1u);
    EXPECT_EQ(Ledger()[0].status, c.status);
  }
}

// A parameter the library refuses ends the transaction it opened: the next one starts, and
// the refused entries are not carried into it.
TEST_F(BindingTest, ARefusedParameterClosesTheTransaction) {
  api.Inicializar();
  TZOViTEFParametros refused;
  // Entries are written as item number and value; 37 is PWINFO_TOTAMNT, which does not accept
  // letters.
  refused.Add("37=abc");
  EXPECT_EQ(ErrorOf([&] { api.IniciarTransacao(PWOPER_SALE, &refused); }),
            "Valor abc Inválido para parâmetro PWINFO_TOTAMNT");
  EXPECT_FALSE(api.EmTransacao());
  // These entries are kept in the binding and sent with the next transaction. They are emptied
  // even when that transaction fails to open, otherwise the bad 96 would make every later one fail
  // too.
  api.ParametrosAdicionais().Add("96=1x");
  EXPECT_EQ(ErrorOf([&] { api.IniciarTransacao(PWOPER_SALE); }), "Valor 1x Inválido para parâmetro PWINFO_TRNORIGAMNT");
  EXPECT_FALSE(api.EmTransacao());
  EXPECT_EQ(api.ParametrosAdicionais().Count(), 0);
  // An entry whose code is not a number does not prevent the sale from going through.
  EXPECT_TRUE(Run(PWOPER_SALE, {"37=100", "not a code=1"}));
  // Run has closed its transaction, so the first of these calls opens normally and the message
  // comes from the second.
  EXPECT_EQ(ErrorOf([&] {
              api.IniciarTransacao(PWOPER_SALE);
              api.IniciarTransacao(PWOPER_SALE);
            }),
            "Já foi iniciada uma Transação");
}

TEST_F(BindingTest, TheIdleProcessingRunsWhenTheLibraryAsks) {
  struct Case {
    const char* name;
    std::string idleTime;
    int callsAtOnce;
    int millisToDeadline;
  };
  // The times are written as YYMMDDhhmmss and the test clock stands at 14:30 on 10 May 2024. So
  // 14:20 is already past, 14:40 is 600000 ms away, and 241310 has month 13 and gives no deadline.
  const Case cases[] = {
      {"already past: at once", "240510142000", 1, 0},
      {"ten minutes ahead", "240510144000", 0, 600000},
      {"not a time: never", "241310144000", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    WriteScenario("[library]\nidleTime=" + c.idleTime + "\n");
    api.Inicializar();
    EXPECT_EQ(Calls("PW_iIdleProc()").size(), static_cast<std::size_t>(c.callsAtOnce));
    // The other two rows end here, as they have no deadline to wait for.
    if (c.millisToDeadline == 0) continue;
    // Stopping one millisecond short and then adding it pins the exact moment: the call must not
    // come early, nor be late.
    timing_->Advance(util::wait::Millis(c.millisToDeadline - 1));
    EXPECT_TRUE(Calls("PW_iIdleProc()").empty());
    timing_->Advance(util::wait::Millis(1));
    EXPECT_EQ(Calls("PW_iIdleProc()"), Lines{"PW_iIdleProc() -> PWRET_OK"});
  }
}

// A wall clock that moves with the fake timing, as the real one moves while the code waits.
class FollowingClock : public util::Clock {
 public:
  FollowingClock(util::DateTime start, const testsupport::FakeTiming& timing) : start_(start), timing_(timing) {}
  util::DateTime Now() const override {
    // Elapsed time is in milliseconds, while AddSeconds takes seconds with a fraction.
    return start_.AddSeconds(static_cast<double>(timing_.Elapsed().count()) / 1000.0);
  }

 private:
  util::DateTime start_;
  // Held by reference, so the fake timing must still exist whenever this clock is read.
  const testsupport::FakeTiming& timing_;
};

// The library's idle work never interleaves with a transaction: a moment that falls while the
// transaction polls is taken once, when it closes.
TEST_F(BindingTest, TheIdleProcessingWaitsForTheTransactionToClose) {
  // With a clock that stood still, the idle moment would not be reached while the transaction
  // polls, and the test would prove nothing.
  util::SetClock(std::make_shared<FollowingClock>(PGWebTest::Now(), *timing_));
  // Idle work falls due at 14:30:01, one second after the start, while five busy answers keep the
  // transaction polling for 5 x 300 = 1500 ms. The moment therefore passes in the middle of the
  // polling.
  WriteScenario("[library]\nidleTime=240510143001\n[operation 33]\nbusy=5\n");
  api.Inicializar();
  EXPECT_TRUE(Calls("PW_iIdleProc()").empty());
  EXPECT_TRUE(Run(PWOPER_SALE, {"37=100"}));
  EXPECT_GE(timing_->Elapsed().count(), 1500);
  const Lines calls = util::Split(CallLog(), '\n');
  // Positions in the call log give the order: searching from the idle call to the end must find no
  // further busy answer from PW_iExecTransac, and the count shows that the overdue moment was
  // served just once.
  const auto idle = std::find(calls.begin(), calls.end(), "PW_iIdleProc() -> PWRET_OK");
  ASSERT_NE(idle, calls.end());
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "PW_iIdleProc() -> PWRET_OK"), 1);
  EXPECT_EQ(std::find(idle, calls.end(), "PW_iExecTransac() -> PWRET_NOTHING"), calls.end())
      << "it came after the transaction's calls";
}

TEST_F(BindingTest, TheCustomerTypesOnThePinPad) {
  struct Case {
    const char* name;
    std::string scenario;
    int maxLength;
    std::string answer;
  };
  const std::string sixty(60, '7');
  // A timeout or a cancellation by the customer gives an empty answer without an error. A PIN pad
  // that cannot do this, or cannot be reached, raises one. The row of 60 digits checks that a long
  // answer comes back whole.
  const Case cases[] = {
      {"a CPF", "userData=12345678901", 11, "12345678901"},
      {"longer than 50 digits", "userData=" + sixty, 60, sixty},
      {"timed out", "userData=PWRET_TIMEOUT", 11, ""},
      {"cancelled", "userData=PWRET_CANCEL", 11, ""},
      {"cancelled on the PIN pad", "userData=PWRET_PPS_CANCEL2", 11, ""},
      {"a PIN pad that cannot", "userData=PWRET_INVCALL", 11, "Não é possível capturar dados em um PIN-pad não ABECS"},
      {"no PIN pad", "pinPadError=1", 11, "Falha na comunicação com o PIN-pad."},
  };
  // Initialised once for the whole table: each row just rewrites the scenario, so the call log
  // keeps growing from row to row.
  api.Inicializar();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteScenario("[library]\n" + c.scenario + "\n");
    std::string answer;
    const std::string error = ErrorOf([&] { answer = api.ObterDadoPinPad(PWDPIN_DIGITE_O_CPF, 11, c.maxLength, 30); });
    // The answer column holds either the typed text or the expected error message, depending on
    // whether the call threw.
    EXPECT_EQ(error == "(nothing thrown)" ? answer : error, c.answer);
    EXPECT_TRUE(
        Calls("PW_iPPGetUserData(")
            .back()
            .starts_with("PW_iPPGetUserData(PWDPIN_DIGITE_O_CPF, 11, " + std::to_string(c.maxLength) + ", 30) -> "));
  }
}

TEST_F(BindingTest, APinPadMessageTakesItsLinesFromTheBars) {
  api.Inicializar();
  api.ExibirMensagemPinPad("OBRIGADO|VOLTE SEMPRE");
  // Each bar becomes a carriage return, which is how the library receives separate lines.
  EXPECT_TRUE(Called("PW_iPPDisplay(OBRIGADO\rVOLTE SEMPRE) -> PWRET_OK"));
  WriteScenario("[library]\npinPadError=1\n");
  // The library is unloaded and initialised again after the new scenario is written, before the
  // failing message is tried.
  api.DesInicializar();
  api.Inicializar();
  EXPECT_EQ(ErrorOf([&] { api.ExibirMensagemPinPad("OI"); }), "Falha na comunicação com o PIN-pad.");
}

TEST_F(BindingTest, TheResultItemsKeepNoCardNumberNorExpiry) {
  // The sale asks for a card, and the card section supplies a full number and an expiry date, so
  // there is something to mask.
  WriteScenario(
      "[operation 33]\nrequests=card\n[request card]\ntype=card\nevents=OK\n"
      "cardNumber=5555666677778888\nexpiry=0729\n");
  ASSERT_TRUE(Run(PWOPER_SALE, {"37=100"}));
  const TZOViTEFParametros& results = api.DadosDaTransacao();
  // The first six and the last four digits remain: the 16 digits of 5555666677778888 become
  // 555566, six asterisks and 8888. The expiry date is masked entirely.
  EXPECT_EQ(results.ValueInfo(PWINFO_CARDFULLPAN), "555566******8888");
  EXPECT_EQ(results.ValueInfo(PWINFO_CARDEXPDATE), "****");
  EXPECT_EQ(results.ValueInfo(PWINFO_RCPTFULL).find("\\x0D\\x0A") != std::string::npos, true)
      << "the receipt's line breaks are escaped";
  // These two items are not even requested from the library, so their contents cannot reach the
  // results or the log.
  EXPECT_TRUE(Calls("PW_iGetResult(PWINFO_PPINFO)").empty());
  EXPECT_TRUE(Calls("PW_iGetResult(PWINFO_CONFTRANSIDENT)").empty());
  // Masking the results would not be enough if the raw values had been logged on the way, so the
  // log is searched for both.
  EXPECT_FALSE(Contains(LogText(), "0729"));
  EXPECT_FALSE(Contains(LogText(), "5555666677778888"));
}

}  // namespace
}  // namespace tef::testing
