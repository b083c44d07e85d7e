/*
 * Runs a TEF component over a scripted driver and a temporary folder and compares what comes out
 * with exact lists of driver calls, events and file names, so order counts as much as content. A
 * test queues response lines, starts an operation, and the component interprets the lines, stores,
 * confirms and reports. Restart tests write files with LeaveFile and then start a second component
 * over the same folder with Restarted. Settings such as the folder and the policies have to be
 * given before Inicializar, because the component refuses to change them afterwards.
 */
#include "tef/tef_api_comum.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tef/tef_errors.h"
#include "tef/tests/scripted_driver.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"

namespace {

using Lines = std::vector<std::string>;
using Status = TZOViTEFStatusTransacao;

// Returns the message of the error, or "(nothing thrown)", so one comparison covers both a wrong
// message and a missing exception. The EZOViTEFAPIErro raised by DoException is caught here too.
std::string ErrorOf(const std::function<void()>& action) {
  return testsupport::ThrownMessage<EZOViTEFErro>(action, "(nothing thrown)");
}

// A component over the scripted driver, working in a temporary folder, with every event
// recorded in `events` and every log line in `log`.
class TEFComponentTest : public ::testing::Test {
 protected:
  // The handlers capture this and write into the fixture's own lists.
  // QuandoDetectarTransacaoPendente is left unset, so a test that uses tefpenPerguntar has to
  // supply it before Inicializar.
  TEFComponentTest() {
    tef.SetDiretorioTrabalho(folder.Path());
    tef.QuandoGravarLog = [this](const std::string& line, bool& handled) {
      log.push_back(line);
      // Marks the line as taken by the application, which keeps the component from writing it to a
      // log file as well.
      handled = true;
    };
    tef.QuandoFinalizarOperacao = [this](const TZOViTEFResp& response) {
      events.push_back("QuandoFinalizarOperacao " + response.Header() + (response.Sucesso ? " aprovada" : " negada"));
    };
    tef.QuandoFinalizarTransacao = [this](const TZOViTEFResp& response, Status status) {
      events.push_back("QuandoFinalizarTransacao " + response.NSU + " " + std::string(tef::EnumName(status)));
    };
    tef.QuandoExibirMensagem = [this](const std::string& text, TZOViTEFAPITela, int) {
      events.push_back("QuandoExibirMensagem " + text);
    };
    tef.QuandoPerguntarMenu = [this](const std::string& title, const Lines&, int& chosen) {
      events.push_back("QuandoPerguntarMenu " + title);
      chosen = 1;
    };
    tef.QuandoPerguntarCampo = [this](const TZOViTEFAPIDefinicaoCampo& field, std::string& answer, bool&, bool&) {
      events.push_back("QuandoPerguntarCampo " + field.TituloPergunta);
      answer = "123";
    };
  }

  Lines Files() const { return tef::testing::FileNamesIn(folder.Path()); }
  // A component started anew over the same folder, with the same events.
  std::unique_ptr<TScriptedTEF> Restarted() const {
    // The copied handlers still point at the fixture, so what they record lands in the same events
    // list. QuandoFinalizarTransacao and QuandoGravarLog are not copied; the restart tests read
    // the settlements from driver.calls instead. The policies are at their defaults until the test
    // sets them.
    auto restarted = std::make_unique<TScriptedTEF>();
    restarted->SetDiretorioTrabalho(folder.Path());
    restarted->QuandoFinalizarOperacao = tef.QuandoFinalizarOperacao;
    restarted->QuandoExibirMensagem = tef.QuandoExibirMensagem;
    restarted->QuandoPerguntarMenu = tef.QuandoPerguntarMenu;
    restarted->QuandoPerguntarCampo = tef.QuandoPerguntarCampo;
    return restarted;
  }
  std::string FileText(const std::string& name) const { return util::ReadFileBytes(folder.File(name)); }
  // Writes a response file as a previous run would have left it.
  void LeaveFile(const std::string& name, const Lines& lines) const {
    // Writing through TZOViTEFArquivo gives the file the same line format as one stored by the
    // component.
    TZOViTEFArquivo content;
    tef::testing::WriteLines(content, lines);
    content.GravarArquivo(folder.File(name));
  }
  // Queues exactly one response for one payment, so an entry left unused by an earlier operation
  // would be taken first. The amount 10.50 appears in the driver's calls as "10,50".
  bool Pay(const std::string& sale, const Lines& response) {
    tef.driver.responses.push_back(response);
    return tef.EfetuarPagamento(sale, util::Currency::Parse("10.50"), TZOViTEFModalidadePagamento::tefmpCartao);
  }

  // Declared before tef, so the folder exists before the component and is removed after it is
  // destroyed.
  testsupport::TempDir folder;
  TScriptedTEF tef;
  Lines events;
  Lines log;
};

TEST_F(TEFComponentTest, AnApprovedPaymentIsStoredThenConfirmedAndReported) {
  tef.Inicializar();
  EXPECT_TRUE(Pay("VENDA-1", tef::testing::ApprovedLines("N1")));
  EXPECT_EQ(tef.driver.calls, (Lines{"Inicializar", "EfetuarPagamento 10,50",
                                     "FinalizarTransacao REDE N1 FIN-N1 tefstsSucessoAutomatico"}));
  // The transaction event comes before the operation event: the approval is reported as finished
  // once its confirmation has gone out.
  EXPECT_EQ(events,
            (Lines{"QuandoFinalizarTransacao N1 tefstsSucessoAutomatico", "QuandoFinalizarOperacao CRT aprovada"}));
  EXPECT_EQ(Files(), (Lines{"ZOVi_000.tef"}));
  const std::string text = FileText("ZOVi_000.tef");
  // 899-001 = S marks the stored response as settled, and 899-100 keeps the operation's header, so
  // both survive a restart.
  EXPECT_NE(text.find("899-001 = S\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("899-100 = CRT\r\n"), std::string::npos) << text;
  EXPECT_FALSE(tef.EmTransacao());
  EXPECT_EQ(tef.RespostasTEF().IdentificadorTransacao(), "VENDA-1");

  // The same network and NSU again: neither stored nor confirmed a second time, but reported.
  events.clear();
  tef.driver.calls.clear();
  EXPECT_TRUE(Pay("VENDA-1", tef::testing::ApprovedLines("N1")));
  EXPECT_EQ(tef.driver.calls, (Lines{"EfetuarPagamento 10,50"}));
  EXPECT_EQ(events, (Lines{"QuandoFinalizarOperacao CRT aprovada"}));
  EXPECT_EQ(tef.RespostasTEF().Count(), 1);
}

// The declined response still becomes the latest one and gets its 899-100 header, but it joins
// neither the list nor the folder. The two driver calls are Inicializar and EfetuarPagamento, so
// no FinalizarTransacao was sent.
TEST_F(TEFComponentTest, ADeclinedPaymentIsReportedButNeitherStoredNorConfirmed) {
  tef.Inicializar();
  tef.driver.answer = false;
  EXPECT_FALSE(Pay("VENDA-1", tef::testing::DeclinedLines("N1")));
  EXPECT_EQ(events, (Lines{"QuandoFinalizarOperacao CRT negada"}));
  EXPECT_EQ(tef.UltimaRespostaTEF().Conteudo().LeInformacao(899, 100).AsString(), "CRT");
  EXPECT_EQ(tef.RespostasTEF().Count(), 0);
  EXPECT_EQ(Files(), Lines{});
  EXPECT_EQ(tef.driver.calls.size(), 2u);
}

TEST_F(TEFComponentTest, ADriverFailureStillEndsTheOperationBeforeItIsRaised) {
  tef.Inicializar();
  // The hook throws after the payment call is recorded and before the driver answers, while the
  // approved lines are still queued. The component interprets them on its way out, so N1 is
  // stored, confirmed and reported, and only then does the error reach the caller.
  tef.driver.duringPayment = [](TZOViTEFAPI&) { throw EZOViTEFErro("biblioteca caiu"); };
  tef.driver.responses.push_back(tef::testing::ApprovedLines("N1"));
  EXPECT_EQ(ErrorOf([&] { tef.EfetuarPagamento("VENDA-1", util::Currency::Parse("10.50")); }), "biblioteca caiu");
  EXPECT_EQ(events,
            (Lines{"QuandoFinalizarTransacao N1 tefstsSucessoAutomatico", "QuandoFinalizarOperacao CRT aprovada"}));
  EXPECT_FALSE(tef.EmTransacao());
  EXPECT_EQ(Files(), (Lines{"ZOVi_000.tef"}));
}

TEST_F(TEFComponentTest, AnApprovalThatCannotBeStoredIsUndoneAndReportedAsNotApproved) {
  tef.Inicializar();
  // The working folder is gone and a file stands where it was: no response file can be written.
  std::filesystem::remove_all(folder.Path());
  // A plain file under the folder's name also keeps the component from simply creating the
  // directory again.
  util::WriteFileAtomic(folder.Path(), "not a folder");
  EXPECT_THROW(Pay("VENDA-1", tef::testing::ApprovedLines("N1")), EZOViTEFAPIErro);
  // An approval without a file could not be settled after a crash, so the driver is told
  // tefstsErroDiverso instead of success. The response then turns to not approved, which is why
  // the operation event says "negada".
  EXPECT_EQ(tef.driver.calls,
            (Lines{"Inicializar", "EfetuarPagamento 10,50", "FinalizarTransacao REDE N1 FIN-N1 tefstsErroDiverso"}));
  EXPECT_EQ(events, (Lines{"QuandoFinalizarTransacao N1 tefstsErroDiverso", "QuandoFinalizarOperacao CRT negada"}));
  EXPECT_EQ(tef.RespostasTEF().Count(), 0);
  EXPECT_FALSE(tef.UltimaRespostaTEF().Sucesso);
  EXPECT_NE(tef.UltimaRespostaTEF().TextoEspecialOperador.find("Transação desfeita"), std::string::npos);
  EXPECT_FALSE(tef.EmTransacao());

  // The next operation has nothing left to confirm.
  tef.driver.calls.clear();
  tef.ConfirmarTransacoesPendentes();
  EXPECT_EQ(tef.driver.calls, Lines{});
}

// N1 is paid with automatic confirmation off and N2 with it on; confirming N2 leaves N1 pending.
TEST_F(TEFComponentTest, ANewSaleKeepsTheUnconfirmedPaymentsOfThePreviousOne) {
  tef.ConfirmarTransacaoAutomaticamente = false;
  tef.Inicializar();
  Pay("VENDA-1", tef::testing::ApprovedLines("N1"));
  tef.ConfirmarTransacaoAutomaticamente = true;
  Pay("VENDA-1", tef::testing::ApprovedLines("N2"));
  EXPECT_EQ(Files(), (Lines{"ZOVi_000.tef", "ZOVi_001.tef"}));

  // The administrative menu outside a sale clears nothing.
  tef.driver.responses.push_back({"000-000 = 0", "053-000 = REDE", "069-000 = ADM1"});
  EXPECT_TRUE(tef.EfetuarAdministrativa(TZOViTEFOperacao::tefopAdministrativo, ""));
  // ADM1 joins N1 and N2 in the list but gets no file: had it taken ZOVi_002.tef, N3 below would
  // have needed a fourth name.
  EXPECT_EQ(tef.RespostasTEF().Count(), 3);
  Pay("VENDA-1", tef::testing::ApprovedLines("N3"));
  EXPECT_EQ(Files(), (Lines{"ZOVi_000.tef", "ZOVi_001.tef", "ZOVi_002.tef"}));

  // A new sale drops the settled payments and keeps the one still awaiting confirmation.
  tef.driver.calls.clear();
  Pay("VENDA-2", tef::testing::ApprovedLines("N4"));
  // The files of N2 and N3 are deleted with the sale change, and N4 reuses the freed name
  // ZOVi_001.tef. The same two names as before therefore hold different payments, and the check of
  // Items(0) confirms that N1 is the one kept.
  EXPECT_EQ(Files(), (Lines{"ZOVi_000.tef", "ZOVi_001.tef"}));
  EXPECT_EQ(tef.RespostasTEF().Items(0).NSU, "N1");
  tef.ConfirmarTransacoesPendentes();
  EXPECT_EQ(tef.driver.calls.back(), "FinalizarTransacao REDE N1 FIN-N1 tefstsSucessoAutomatico");
}

// Covers confirming, undoing and asking, the last once with a handler that only looks and once
// with one that resolves. The start policy is left at its default, which processes pending
// transactions.
TEST_F(TEFComponentTest, AnUnconfirmedPaymentIsSettledAtTheNextStartByThePolicy) {
  struct Case {
    TZOViTEFTratamentoTransacaoPendente policy;
    bool answersTheQuestion;
    Lines calls;
    Lines events;
    // Whether the transaction ends up settled. It drives three checks: the mark in the file,
    // CNFEnviado, and whether a later ConfirmarTransacoesPendentes has nothing to send.
    bool markedInFile;
  };
  const Case cases[] = {
      {TZOViTEFTratamentoTransacaoPendente::tefpenConfirmar,
       false,
       {"Inicializar", "ResolverTransacaoPendente tefstsSucessoAutomatico"},
       {},
       true},
      {TZOViTEFTratamentoTransacaoPendente::tefpenEstornar,
       false,
       {"Inicializar", "ResolverTransacaoPendente tefstsErroDiverso"},
       {},
       true},
      {TZOViTEFTratamentoTransacaoPendente::tefpenPerguntar,
       false,
       {"Inicializar"},
       {"QuandoDetectarTransacaoPendente Transação Pendente.\r\nRede: REDE\r\nNSU: N1"},
       false},
      {TZOViTEFTratamentoTransacaoPendente::tefpenPerguntar,
       true,
       {"Inicializar", "ResolverTransacaoPendente tefstsErroImpressao"},
       {"QuandoDetectarTransacaoPendente Transação Pendente.\r\nRede: REDE\r\nNSU: N1"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.policy)) + (c.answersTheQuestion ? " answered" : ""));
    // 067-000 = 1 without an 899-001 line makes N1 a payment awaiting confirmation. The file is
    // written afresh for each case and removed at the end, so no case sees the mark left by the
    // one before.
    LeaveFile("ZOVi_000.tef",
              {"000-000 = 0", "053-000 = REDE", "067-000 = 1", "068-000 = FIN-N1", "069-000 = N1", "899-100 = CRT"});
    const std::unique_ptr<TScriptedTEF> started = Restarted();
    TScriptedTEF& restarted = *started;
    restarted.SetTratamentoTransacaoPendente(c.policy);
    Lines seen;
    restarted.QuandoDetectarTransacaoPendente = [&](const TZOViTEFResp& response, const std::string& message) {
      seen.push_back("QuandoDetectarTransacaoPendente " + message);
      EXPECT_EQ(response.NSU, "N1");
      // Resolving from inside the event ties the answer to the transaction under review, so its
      // file is marked. The same call made outside the review leaves stored transactions alone.
      if (c.answersTheQuestion) restarted.ResolverTransacaoPendente(Status::tefstsErroImpressao);
    };
    restarted.Inicializar();
    EXPECT_EQ(restarted.driver.calls, c.calls);
    EXPECT_EQ(seen, c.events);
    // The mark means settled, not approved: the tefstsErroDiverso and tefstsErroImpressao cases
    // set it as well.
    EXPECT_EQ(FileText("ZOVi_000.tef").find("899-001 = S") != std::string::npos, c.markedInFile);
    ASSERT_EQ(restarted.RespostasTEF().Count(), 1);
    EXPECT_EQ(restarted.RespostasTEF().Items(0).CNFEnviado(), c.markedInFile);

    // Settled once: the next operation does not confirm it again.
    restarted.driver.calls.clear();
    restarted.ConfirmarTransacoesPendentes();
    // Both sides are compared as truth values: a settled transaction must bring no call, and the
    // question left without an answer must bring one, since N1 is still pending.
    EXPECT_EQ(restarted.driver.calls.empty(), c.markedInFile);
    std::filesystem::remove(folder.File("ZOVi_000.tef"));
  }
}

TEST_F(TEFComponentTest, AResolutionOutsideTheReviewMarksNoStoredTransaction) {
  tef.ConfirmarTransacaoAutomaticamente = false;
  tef.Inicializar();
  Pay("VENDA-1", tef::testing::ApprovedLines("N1"));
  // The host reports another pending transaction during an operation; it is resolved, and the
  // unconfirmed payment of this sale stays unconfirmed.
  tef.ResolverTransacaoPendente(Status::tefstsSucessoAutomatico);
  EXPECT_FALSE(tef.RespostasTEF().Items(0).CNFEnviado());
  EXPECT_EQ(FileText("ZOVi_000.tef").find("899-001"), std::string::npos);
}

// Files a previous run left, each start policy, what the driver is asked and what stays.
TEST_F(TEFComponentTest, FilesLeftBehindAreSettledByTheStartPolicy) {
  // Four files cover payment and administrative operation, each with and without the 899-001 mark.
  // The NSU letters U, C, A and D identify them in the expected calls, and amounts are stored in
  // cents, so 2500 comes out as "25,00".
  const Lines unconfirmedPayment = {"000-000 = 0",     "037-000 = 1050", "053-000 = REDE", "067-000 = 1",
                                    "068-000 = FIN-U", "069-000 = U",    "899-100 = CRT"};
  const Lines confirmedPayment = {"000-000 = 0", "037-000 = 2500",  "053-000 = REDE", "067-000 = 1",  "068-000 = FIN-C",
                                  "069-000 = C", "070-000 = AUT-C", "899-001 = S",    "899-100 = CRT"};
  const Lines confirmedAdministrative = {"000-000 = 0", "053-000 = REDE", "067-000 = 1",  "068-000 = FIN-A",
                                         "069-000 = A", "899-001 = S",    "899-100 = ADM"};
  const Lines unconfirmedAdministrative = {"000-000 = 0",     "053-000 = REDE", "067-000 = 1",
                                           "068-000 = FIN-D", "069-000 = D",    "899-100 = ADM"};
  using Start = TZOViTEFTratamentoTransacaoInicializacao;
  struct Case {
    const char* name;
    Start start;
    Lines calls;
    Lines filesLeft;
  };
  const Lines all = {"ZOVi_000.tef", "ZOVi_001.tef", "ZOVi_002.tef", "ZOVi_003.tef"};
  // In the last case U is undone, D is confirmed, C was already confirmed and so has to be
  // cancelled, and A needs no call. The cancellation brings its own response, CNC-C, which is
  // confirmed in turn. Once the four old files are gone it takes the free name ZOVi_000.tef, so
  // the one file left is not the original U.
  const Case cases[] = {
      {"nothing: only loaded", Start::tefopiNenhum, {"Inicializar"}, all},
      {"pending: the unconfirmed ones are confirmed",
       Start::tefopiProcessarPendentes,
       {"Inicializar", "ResolverTransacaoPendente tefstsSucessoAutomatico",
        "ResolverTransacaoPendente tefstsSucessoAutomatico"},
       all},
      {"cancel or undo: payments undone or cancelled, the rest confirmed; the cancellation is kept",
       Start::tefopiCancelarOuEstornar,
       {"Inicializar", "FinalizarTransacao REDE U FIN-U tefstsErroDiverso",
        "FinalizarTransacao REDE D FIN-D tefstsSucessoManual", "CancelarTransacao C AUT-C 25,00 FIN-C REDE",
        "FinalizarTransacao REDE CNC-C FIN-CNC-C tefstsSucessoAutomatico"},
       {"ZOVi_000.tef"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LeaveFile("ZOVi_000.tef", unconfirmedPayment);
    LeaveFile("ZOVi_001.tef", confirmedPayment);
    LeaveFile("ZOVi_002.tef", confirmedAdministrative);
    LeaveFile("ZOVi_003.tef", unconfirmedAdministrative);
    const std::unique_ptr<TScriptedTEF> started = Restarted();
    TScriptedTEF& restarted = *started;
    restarted.SetTratamentoTransacaoInicializacao(c.start);
    // Serves as the answer to the cancellation of C; the first two cases cancel nothing and leave
    // it in the queue.
    restarted.driver.responses.push_back(tef::testing::ApprovedLines("CNC-C"));
    restarted.Inicializar();
    EXPECT_EQ(restarted.driver.calls, c.calls);
    EXPECT_EQ(Files(), c.filesLeft);
    EXPECT_EQ(restarted.RespostasTEF().Count(), static_cast<int>(c.filesLeft.size()));
    // Files() returns a list of names taken beforehand, so deleting while looping does not disturb
    // the iteration. The folder must be empty before the next case, or leftovers would change its
    // names and counts.
    for (const std::string& name : Files()) std::filesystem::remove(folder.File(name));
  }
}

// The refused cancellation leaves C in the list and on disk, so the payment is not lost from the
// records. The already confirmed administrative file is still dropped without a driver call.
TEST_F(TEFComponentTest, APaymentWhoseCancellationIsDeclinedKeepsItsFile) {
  LeaveFile("ZOVi_000.tef", {"000-000 = 0", "037-000 = 2500", "053-000 = REDE", "067-000 = 1", "068-000 = FIN-C",
                             "069-000 = C", "899-001 = S", "899-100 = CRT"});
  LeaveFile("ZOVi_001.tef", {"000-000 = 0", "053-000 = REDE", "069-000 = A", "899-001 = S", "899-100 = ADM"});
  tef.driver.cancellationAnswer = false;
  tef.SetTratamentoTransacaoInicializacao(TZOViTEFTratamentoTransacaoInicializacao::tefopiCancelarOuEstornar);
  tef.Inicializar();
  // The two spaces after C surround an empty authorisation code, as the file has no 070-000 line.
  EXPECT_EQ(tef.driver.calls, (Lines{"Inicializar", "CancelarTransacao C  25,00 FIN-C REDE"}));
  EXPECT_EQ(Files(), (Lines{"ZOVi_000.tef"}));
  ASSERT_EQ(tef.RespostasTEF().Count(), 1);
  EXPECT_EQ(tef.RespostasTEF().Items(0).NSU, "C");
}

TEST_F(TEFComponentTest, AnEmptyFolderOnlyLogsItsSettlement) {
  tef.SetTratamentoTransacaoInicializacao(TZOViTEFTratamentoTransacaoInicializacao::tefopiCancelarOuEstornar);
  tef.Inicializar();
  EXPECT_EQ(tef.driver.calls, (Lines{"Inicializar"}));
  // The folder was set without a closing slash and is logged with one, because the component
  // stores the path in that form.
  EXPECT_EQ(log, (Lines{"Inicializar", "CancelarOuEstornarTransacoesDiretorioTrabalho( " + folder.Path() + "/ )"}));
}

// Each case pairs a change that must be refused with a call that passes the value already in
// force, which must be accepted. The keep values therefore follow the component's defaults and
// have to change with them.
TEST_F(TEFComponentTest, SettingsAreRefusedOnceInitialised) {
  struct Case {
    // Has to match the property name in the component's message letter for letter, since the
    // expected text is built from it.
    const char* name;
    std::function<void()> change;
    std::function<void()> keep;
  };
  const Case cases[] = {
      {"DiretorioTrabalho", [&] { tef.SetDiretorioTrabalho("/outra"); },
       [&] { tef.SetDiretorioTrabalho(folder.Path() + "/"); }},
      {"GravarRespostas", [&] { tef.SetGravarRespostas(false); }, [&] { tef.SetGravarRespostas(true); }},
      {"LimparRespostasQuandoNovoIdentificador", [&] { tef.SetLimparRespostasQuandoNovoIdentificador(false); },
       [&] { tef.SetLimparRespostasQuandoNovoIdentificador(true); }},
      {"TratamentoTransacaoPendente",
       [&] { tef.SetTratamentoTransacaoPendente(TZOViTEFTratamentoTransacaoPendente::tefpenEstornar); },
       [&] { tef.SetTratamentoTransacaoPendente(TZOViTEFTratamentoTransacaoPendente::tefpenConfirmar); }},
      {"TratamentoTransacaoInicalizacao",
       [&] { tef.SetTratamentoTransacaoInicializacao(TZOViTEFTratamentoTransacaoInicializacao::tefopiNenhum); },
       [&] {
         tef.SetTratamentoTransacaoInicializacao(TZOViTEFTratamentoTransacaoInicializacao::tefopiProcessarPendentes);
       }},
      {"Modelo", [&] { tef.SetModelo(TZOViTEFAPITipo::tefApiCliSiTEF); },
       [&] { tef.SetModelo(TZOViTEFAPITipo::tefApiNenhum); }},
  };
  tef.Inicializar();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ErrorOf(c.change), std::string(c.name) + " não pode ser modificado após TEF Inicializado");
    EXPECT_EQ(log.back(), "EZOViTEFAPIErro: " + std::string(c.name) + " não pode ser modificado após TEF Inicializado");
    EXPECT_EQ(ErrorOf(c.keep), "(nothing thrown)");
  }
  // Ending the session lifts the lock, so a setting refused above can now be changed.
  tef.DesInicializar();
  tef.SetGravarRespostas(false);
  EXPECT_FALSE(tef.GravarRespostas());
}

// The first error hides the second, so QuandoFinalizarOperacao is given back before the pending
// policy is tested. QuandoDetectarTransacaoPendente is demanded here because the policy is to ask.
// The empty call list shows that the driver's own Inicializar was not reached.
TEST_F(TEFComponentTest, RequiredEventsAreCheckedBeforeTheDriverStarts) {
  tef.QuandoFinalizarOperacao = nullptr;
  EXPECT_EQ(ErrorOf([&] { tef.Inicializar(); }),
            "Evento QuandoFinalizarOperacao não foi implementado na sua aplicação");
  tef.QuandoFinalizarOperacao = [](const TZOViTEFResp&) {};
  tef.SetTratamentoTransacaoPendente(TZOViTEFTratamentoTransacaoPendente::tefpenPerguntar);
  EXPECT_EQ(ErrorOf([&] { tef.Inicializar(); }),
            "Evento QuandoDetectarTransacaoPendente não foi implementado na sua aplicação");
  EXPECT_FALSE(tef.Inicializado());
  EXPECT_EQ(tef.driver.calls, Lines{});
}

TEST_F(TEFComponentTest, ExceptionsAreLoggedAndABlankOneIsNothing) {
  // Text made of spaces and line breaks counts as no message, so it is neither logged nor thrown.
  EXPECT_NO_THROW(tef.DoException(" \r\n"));
  EXPECT_EQ(log, Lines{});
  EXPECT_EQ(ErrorOf([&] { tef.DoException("falhou"); }), "falhou");
  EXPECT_THROW(tef.DoException("falhou"), EZOViTEFAPIErro);
  EXPECT_EQ(log.front(), "EZOViTEFAPIErro: falhou");

  // A payment needs a sale.
  EXPECT_EQ(ErrorOf([&] { tef.EfetuarPagamento(" ", util::Currency::Parse("1")); }),
            "IdentificadorVenda não pode ser vazio");
}

TEST_F(TEFComponentTest, OperationsLogTheirArguments) {
  tef.Inicializar();
  // Drops the lines logged by Inicializar so that the comparison starts with the first operation.
  log.clear();
  tef.driver.answer = false;
  // The card types are passed debit first but logged credit first, because the set is listed in
  // its own order and not the caller's. The amount 1234.5 is logged as "1.234,50".
  tef.EfetuarPagamento("VENDA-9", util::Currency::Parse("1234.5"), TZOViTEFModalidadePagamento::tefmpCartao,
                       {TZOViTEFTipoCartao::teftcDebito, TZOViTEFTipoCartao::teftcCredito},
                       TZOViTEFModalidadeFinanciamento::tefmfParceladoEmissor, 3, util::DateTime::Encode(2024, 3, 5));
  // With the optional arguments left out, the log line ends after the empty card list, without
  // instalments or date.
  tef.EfetuarPagamento("VENDA-9", util::Currency::Parse("0.5"));
  tef.EfetuarAdministrativa(TZOViTEFOperacao::tefopReimpressao, "VENDA-9");
  tef.EfetuarAdministrativa("300");
  tef.CancelarTransacao("N7", "AUT7", util::DateTime::Encode(2024, 3, 5, 14, 7, 9), util::Currency::Parse("25"), "FIN7",
                        "REDE");
  const Lines operations = {
      "EfetuarPagamento( VENDA-9, 1.234,50, tefmpCartao, tefmfParceladoEmissor, [ teftcCredito, teftcDebito ], 3, "
      "05/03/2024 )",
      "EfetuarPagamento( VENDA-9, 0,50, tefmpNaoDefinido, tefmfNaoDefinido, [] )",
      "EfetuarAdministrativa( tefopReimpressao, VENDA-9 )",
      "EfetuarAdministrativa( 300,  )",
      "CancelarTransacao( N7, AUT7, 05/03/2024 14:07:09, 25,00, FIN7, REDE )",
  };
  Lines logged;
  for (const std::string& line : log)
    if (line.rfind("  ", 0) != 0) logged.push_back(line);
  EXPECT_EQ(logged, operations);
}

TEST_F(TEFComponentTest, TheLogFileGetsTimeStampedLinesUnlessTheApplicationTakesThem) {
  // A fixed time makes the stamp predictable: the last argument, 45, is milliseconds and is
  // printed with three digits as "045".
  util::SetClock(std::make_shared<util::FixedClock>(util::DateTime::Encode(2024, 3, 5, 14, 7, 9, 45)));
  const std::string file = folder.File("logs/tef.log");
  util::ForceDirectories(folder.File("logs"));
  tef.SetArqLOG(file);
  bool handled = false;
  // Captures handled by reference, so the test switches between taking a line and leaving it to
  // the file without replacing the handler.
  tef.QuandoGravarLog = [&](const std::string&, bool& tratado) { tratado = handled; };
  tef.GravarLog("primeira");
  handled = true;
  tef.GravarLog("segunda");
  handled = false;
  tef.GravarLog("Transação\r\nRede: X");
  // The fixed clock is withdrawn once the lines are written, so it does not stay set for later
  // tests.
  util::SetClock(nullptr);
  // "segunda" is absent because the application took it. The message with a line break gets a
  // single stamp and keeps its second line as it is.
  EXPECT_EQ(util::ReadFileBytes(file),
            "05/03/24 14:07:09:045 - primeira\r\n05/03/24 14:07:09:045 - Transação\r\nRede: X\r\n");

  // A log that cannot be written never stops the component.
  tef.SetArqLOG(folder.Path());
  // The log path is now a directory and handled is false, so the component does try to write and
  // has to swallow the failure.
  EXPECT_NO_THROW(tef.GravarLog("perdida"));
}

TEST_F(TEFComponentTest, TheBaseDriverLacksTheOperationsOfARealOne) {
  TZOViTEFAPI plain;
  // Sends the plain component's log lines to the fixture's list as well.
  plain.QuandoGravarLog = tef.QuandoGravarLog;
  plain.SetDiretorioTrabalho(folder.Path());
  // The missing payment does not throw: it ends as a declined operation, with the reason in the
  // operator's text. The other operations below raise an error instead.
  EXPECT_FALSE(plain.EfetuarPagamento("VENDA-1", util::Currency::Parse("1")));
  EXPECT_EQ(plain.UltimaRespostaTEF().TextoEspecialOperador,
            "TZOViTEFAPI.InterpretarDadosDaTransacao não implementado.");
  // The message names FecharOperacao, not the method called here; the pending resolution below
  // likewise reports ResolverOperacaoPendente.
  EXPECT_EQ(ErrorOf([&] { plain.FinalizarTransacao(Status::tefstsSucessoManual); }),
            "Método: FecharOperacao \r\nnão implementado para o TEF: TZOViTEFAPIClass");
  EXPECT_EQ(ErrorOf([&] { plain.ResolverTransacaoPendente(Status::tefstsSucessoManual); }),
            "Método: ResolverOperacaoPendente \r\nnão implementado para o TEF: TZOViTEFAPIClass");
  EXPECT_EQ(ErrorOf([&] { plain.AbortarTransacaoEmAndamento(); }),
            "Método: AbortarTransacaoEmAndamento \r\nnão implementado para o TEF: TZOViTEFAPIClass");
  EXPECT_EQ(ErrorOf([&] { plain.ObterDadoPinPad(TZOViTEFAPIDadoPinPad::dpCPF, 30000); }),
            "Método: ObterDadoPinPad \r\nnão implementado para o TEF: TZOViTEFAPIClass");
  EXPECT_EQ(ErrorOf([&] { plain.ExibirMensagemPinPad("Ola"); }),
            "Método: ExibirMensagemPinPad \r\nnão implementado para o TEF: TZOViTEFAPIClass");
}

}  // namespace
