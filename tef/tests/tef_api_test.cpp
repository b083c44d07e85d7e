/*
 * Runs the TEF component through its public calls and checks what comes back through its event
 * handlers, its log and its driver. In several tests a scripted driver stands in for a real one:
 * it hands out prepared responses, runs a callback in the middle of a payment and records the
 * calls it gets. Handlers and the working folder are set before Inicializar, which refuses to
 * start while a required handler is missing. The remaining tests cover log lines, a change of
 * model and the application's own data.
 */
#include "tef/tef_api.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tef/tef_errors.h"
#include "tef/tests/scripted_driver.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"

namespace {

using Lines = std::vector<std::string>;

// Gives back the message of the error thrown, or a fixed text when there is none, so a missing
// error shows up as a readable mismatch.
std::string ErrorOf(const std::function<void()>& action) {
  return testsupport::ThrownMessage<EZOViTEFErro>(action, "(nothing thrown)");
}

// Assigns every required event of the component, each recording its call in `events`.
void AssignEvents(TZOViTEFAPI& tef, Lines& events) {
  // The handlers keep a reference to the list, so it must still exist whenever one of them runs.
  tef.QuandoFinalizarOperacao = [&events](const TZOViTEFResp& response) {
    events.push_back("QuandoFinalizarOperacao " + response.NSU);
  };
  tef.QuandoFinalizarTransacao = [&events](const TZOViTEFResp& response, TZOViTEFStatusTransacao) {
    events.push_back("QuandoFinalizarTransacao " + response.NSU);
  };
  tef.QuandoExibirMensagem = [&events](const std::string& text, TZOViTEFAPITela screen, int milliseconds) {
    // The screen is recorded as its enum number, so telaCliente appears as 2 and telaTodas as 0.
    events.push_back("QuandoExibirMensagem " + text + " " + std::to_string(static_cast<int>(screen)) + " " +
                     std::to_string(milliseconds));
  };
  tef.QuandoPerguntarMenu = [&events](const std::string& title, const Lines& options, int& chosen) {
    // The incoming choice is recorded before it is overwritten, which shows what the driver
    // offered as the default.
    events.push_back("QuandoPerguntarMenu " + title + " " + std::to_string(options.size()) + " " +
                     std::to_string(chosen));
    chosen = 1;
  };
  tef.QuandoPerguntarCampo = [&events](const TZOViTEFAPIDefinicaoCampo& field, std::string& answer, bool& validated,
                                       bool&) {
    // Records the answer as offered, such as 41, before replacing it. The last parameter, the
    // cancel flag, is left as the caller set it.
    events.push_back("QuandoPerguntarCampo " + field.TituloPergunta + " " + answer);
    answer = "4111";
    validated = true;
  };
}

// A started component over the scripted driver with every required event assigned.
class TEFStartedTest : public ::testing::Test {
 protected:
  // The order matters: Inicializar checks the handlers, and the folder must be set first so that
  // responses go to the temporary directory.
  TEFStartedTest() {
    AssignEvents(tef, events);
    tef.SetDiretorioTrabalho(folder.Path());
    tef.Inicializar();
  }

  // Declared before the component, so it is destroyed after it.
  testsupport::TempDir folder;
  TScriptedTEF tef;
  Lines events;
};

TEST_F(TEFStartedTest, CallbacksComeInTheOrderOfTheTransaction) {
  std::string typed;
  // Runs inside EfetuarPagamento, before the response is handled, and calls the handlers the way a
  // driver would.
  tef.driver.duringPayment = [&](TZOViTEFAPI& api) {
    api.QuandoExibirMensagem("INSIRA O CARTAO", TZOViTEFAPITela::telaCliente, -1);
    int chosen = 0;
    api.QuandoPerguntarMenu("FORMA DE PAGAMENTO", {"CREDITO", "DEBITO"}, chosen);
    std::string answer = "41";
    bool validated = false;
    bool cancelled = false;
    TZOViTEFAPIDefinicaoCampo field;
    field.TituloPergunta = "DIGITE O CARTAO";
    api.QuandoPerguntarCampo(field, answer, validated, cancelled);
    // Collects what the handlers wrote into their reference parameters, proving that answers
    // travel back to the driver and not just questions out to the application.
    typed = answer + (validated ? " validado" : "") + " menu " + std::to_string(chosen);
    api.QuandoExibirMensagem("", TZOViTEFAPITela::telaTodas, -1);
  };
  // The response has to be queued before the payment starts, since the driver hands it out during
  // the call.
  tef.driver.responses.push_back(tef::testing::ApprovedLines("N1"));
  EXPECT_TRUE(tef.EfetuarPagamento("VENDA-1", util::Currency::Parse("10.50")));
  // In the menu entry 2 is the number of options and 0 the choice on entry. The empty message
  // leaves two blanks before its screen number. The transaction is finished before the operation.
  EXPECT_EQ(events, (Lines{"QuandoExibirMensagem INSIRA O CARTAO 2 -1", "QuandoPerguntarMenu FORMA DE PAGAMENTO 2 0",
                           "QuandoPerguntarCampo DIGITE O CARTAO 41", "QuandoExibirMensagem  0 -1",
                           "QuandoFinalizarTransacao N1", "QuandoFinalizarOperacao N1"}));
  EXPECT_EQ(typed, "4111 validado menu 1");
}

TEST(TEFAPITest, MissingRequiredEventsAreReportedInOrderBeforeTheDriverStarts) {
  testsupport::TempDir folder;
  TScriptedTEF tef;
  tef.SetDiretorioTrabalho(folder.Path());
  Lines events;
  AssignEvents(tef, events);
  // Copies are kept because the handlers are cleared next and put back one at a time.
  const TZOViTEFAPIQuandoExibirMensagem message = tef.QuandoExibirMensagem;
  const TZOViTEFAPIQuandoPerguntarMenu menu = tef.QuandoPerguntarMenu;
  const TZOViTEFAPIQuandoPerguntarCampo field = tef.QuandoPerguntarCampo;
  tef.QuandoExibirMensagem = nullptr;
  tef.QuandoPerguntarMenu = nullptr;
  tef.QuandoPerguntarCampo = nullptr;
  struct Case {
    const char* event;
    std::function<void()> assign;
  };
  // The order of the cases is the order in which Inicializar checks. Each round assigns one
  // handler after its check, so the next round gets one step further and names the next missing
  // event.
  const Case cases[] = {
      {"QuandoExibirMensagem", [&] { tef.QuandoExibirMensagem = message; }},
      {"QuandoPerguntarMenu", [&] { tef.QuandoPerguntarMenu = menu; }},
      {"QuandoPerguntarCampo", [&] { tef.QuandoPerguntarCampo = field; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    EXPECT_EQ(ErrorOf([&] { tef.Inicializar(); }),
              "Evento " + std::string(c.event) + " não foi implementado na sua aplicação");
    // A refused start leaves the component stopped and the driver untouched, so the same object
    // can try again.
    EXPECT_FALSE(tef.Inicializado());
    EXPECT_EQ(tef.driver.calls, Lines{});
    c.assign();
  }
  tef.Inicializar();
  EXPECT_TRUE(tef.Inicializado());
}

TEST_F(TEFStartedTest, WithoutAQRCodeHandlerTheDriverShowsQRCodesOnThePinPadFromTheStart) {
  // AssignEvents sets no QR code handler, so the start made by the fixture already falls back to
  // the pin pad.
  EXPECT_EQ(tef.driver.qrCodeAtStart, TZOViTEFAPIExibicaoQRCode::qrapiExibirPinPad);
  // The component is stopped first so that the following Inicializar is a real start that settles
  // the QR code mode again.
  tef.DesInicializar();
  tef.ExibicaoQRCode = TZOViTEFAPIExibicaoQRCode::qrapiExibirAplicacao;
  tef.Inicializar();
  // The fallback overwrites the component's own setting, not just the value passed to the driver.
  EXPECT_EQ(tef.ExibicaoQRCode, TZOViTEFAPIExibicaoQRCode::qrapiExibirPinPad);

  tef.DesInicializar();
  tef.QuandoExibirQRCode = [](const std::string&) {};
  // With a handler present the setting reaches the driver unchanged.
  tef.ExibicaoQRCode = TZOViTEFAPIExibicaoQRCode::qrapiAuto;
  tef.Inicializar();
  EXPECT_EQ(tef.driver.qrCodeAtStart, TZOViTEFAPIExibicaoQRCode::qrapiAuto);
}

TEST(TEFAPITest, PinPadDataIsLoggedAsAskedAndAnswered) {
  struct Case {
    const char* answer;
    Lines log;
  };
  // The request is logged first, then the answer indented by three blanks. An empty answer still
  // gets its line, made of the blanks alone.
  const Case cases[] = {
      {"12345678909", {"ObterDadoPinPad( dpCPF, 30000 )", "   12345678909"}},
      {"", {"ObterDadoPinPad( dpCPF, 30000 )", "   "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // A new component for each case starts with no recorded driver calls. The pin pad is asked
    // here without calling Inicializar.
    TScriptedTEF tef;
    Lines log;
    tef.QuandoGravarLog = [&log](const std::string& line, bool&) { log.push_back(line); };
    tef.driver.pinPadAnswer = c.answer;
    EXPECT_EQ(tef.ObterDadoPinPad(TZOViTEFAPIDadoPinPad::dpCPF, 30000), c.answer);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(tef.driver.calls, (Lines{"ObterDadoPinPad dpCPF"}));
  }
}

TEST(TEFAPITest, ChangingTheModelReplacesTheDriverAndDropsTheStoredResponses) {
  testsupport::TempDir folder;
  TZOViTEFAPI tef;
  Lines log;
  tef.QuandoGravarLog = [&log](const std::string& line, bool&) { log.push_back(line); };
  tef.SetDiretorioTrabalho(folder.Path());
  util::WriteFileAtomic(folder.File("ZOVi_000.tef"), "069-000 = N1\r\n");
  tef.CarregarRespostasDoDiretorioTrabalho();
  // Discards what loading may have logged, so the checks below see only lines from SetModelo.
  log.clear();

  // This is already the model of a new component, so nothing happens: no log line, and the stored
  // response and its file stay.
  tef.SetModelo(TZOViTEFAPITipo::tefApiNenhum);
  EXPECT_EQ(log, Lines{});
  EXPECT_EQ(tef.RespostasTEF().Count(), 1);
  EXPECT_TRUE(util::FileExists(folder.File("ZOVi_000.tef")));

  // A real change deletes the files as well as the list, and does so although this response
  // carries no confirmation mark.
  tef.SetModelo(TZOViTEFAPITipo::tefApiCliSiTEF);
  EXPECT_EQ(log, (Lines{"SetModelo( tefApiCliSiTEF )"}));
  EXPECT_EQ(tef.Modelo(), TZOViTEFAPITipo::tefApiCliSiTEF);
  EXPECT_EQ(tef.RespostasTEF().Count(), 0);
  EXPECT_FALSE(util::FileExists(folder.File("ZOVi_000.tef")));
  EXPECT_EQ(tef.TEF().ClassName(), "TZOViTEFAPIClass");
}

TEST(TEFAPITest, ApplicationDataKeepsItsNamesTrimmedAndShort) {
  TZOViTEFAPI tef;
  // A reference into the component, so the setters below change the component's own data.
  TZOViTEFAPIDadosAutomacao& automation = tef.DadosAutomacao();
  EXPECT_EQ(automation.MoedaISO4217, 986);
  EXPECT_TRUE(automation.SuportaViasDiferenciadas);
  automation.SetNomeAplicacao("  PDV Loja  ");
  automation.SetVersaoAplicacao(" 1.0 ");
  std::string longName;
  // Each character takes two bytes in UTF-8, so the name is 260 bytes long.
  for (int i = 0; i < 130; ++i) longName += "\xC3\xA7";  // 130 times "ç"
  automation.SetNomeSoftwareHouse(longName);
  EXPECT_EQ(automation.NomeAplicacao(), "PDV Loja");
  EXPECT_EQ(automation.VersaoAplicacao(), "1.0");
  // The first 256 bytes remain, which are 128 whole characters, so the cut does not split one.
  EXPECT_EQ(automation.NomeSoftwareHouse(), longName.substr(0, 256));
  tef.DadosEstabelecimento().SetRazaoSocial(" " + longName + " ");
  // The company name is only trimmed: all 260 bytes are kept.
  EXPECT_EQ(tef.DadosEstabelecimento().RazaoSocial(), longName);

  // Assigning through the reference replaces the component's data, so the name set above is gone.
  automation = TZOViTEFAPIDadosAutomacao();
  EXPECT_EQ(tef.DadosAutomacao().NomeAplicacao(), "");
}

}  // namespace
