// The TEF's three dialogs without their windows (the menu, the field, the timed message) and
// the reading of the TEF's settings file into the component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/tef/tef_field.h"
#include "app/core/tef/tef_menu.h"
#include "app/core/tef/tef_message.h"
#include "app/core/tef/tef_settings.h"
#include "app/core/tests/recording_prompter.h"
#include "tef/pgweb_driver.h"
#include "testsupport/fake_timing.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"

namespace app {
namespace {

using Lines = std::vector<std::string>;
using namespace std::chrono_literals;

// Shortcut keys are on because the options begin with digits. '2' finds "2 - DEBITO" and ends the
// menu at once with index 1, counted from zero; a key that matches nothing leaves it open.
TEST(TefMenuTest, ANumberedMenuIsAnsweredByItsDigit) {
  TefMenu menu("OPERACAO", {"1 - CREDITO", "2 - DEBITO", "3 - VOUCHER"});
  EXPECT_TRUE(menu.FUsaTeclasDeAtalho);
  EXPECT_EQ(menu.itemIndex, 0);
  EXPECT_FALSE(menu.lbOpcoesKeyPress('7')) << "no option begins with it";
  EXPECT_FALSE(menu.lbOpcoesKeyPress('x'));
  EXPECT_EQ(menu.Resultado(), TefMenu::Fim::Aberto);
  EXPECT_TRUE(menu.lbOpcoesKeyPress('2'));
  EXPECT_EQ(menu.Resultado(), TefMenu::Fim::OK);
  EXPECT_EQ(menu.ItemSelecionado(), 1);
}

// The first three cases select the same option, index 1, so the differing answers can only come
// from the button: cancelling and going back override the selection with -1 and -2. OK with
// nothing selected gives -1, the same as cancelling.
TEST(TefMenuTest, HowTheDialogEndsIsWhatTheTefReceives) {
  struct Case {
    const char* name;
    std::vector<std::string> opcoes;
    int selected;
    void (TefMenu::*end)();
    int answer;
  };
  const Case cases[] = {
      {"OK", {"CREDITO", "DEBITO"}, 1, &TefMenu::btOKClick, 1},
      {"Cancel", {"CREDITO", "DEBITO"}, 1, &TefMenu::btCancelarClick, -1},
      {"Retornar", {"CREDITO", "DEBITO"}, 1, &TefMenu::btRetornarClick, -2},
      {"OK on nothing selected", {"CREDITO"}, -1, &TefMenu::btOKClick, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TefMenu menu("MENU", c.opcoes);
    EXPECT_FALSE(menu.FUsaTeclasDeAtalho);
    // The key is refused although a first option exists: without numbers in the texts a digit
    // chooses nothing.
    EXPECT_FALSE(menu.lbOpcoesKeyPress('1')) << "unnumbered options need OK";
    menu.itemIndex = c.selected;
    (menu.*c.end)();
    EXPECT_EQ(menu.ItemSelecionado(), c.answer);
  }
}

// Builds a field definition with only the parts these tests vary; a length of 0 means that no
// limit is given.
TZOViTEFAPIDefinicaoCampo Campo(const char* mascara, TZOViTEFAPITiposEntrada entrada, int minimo = 0, int maximo = 0) {
  TZOViTEFAPIDefinicaoCampo campo;
  campo.TituloPergunta = "PERGUNTA";
  campo.MascaraDeCaptura = mascara;
  campo.TipoDeEntrada = entrada;
  campo.TamanhoMinimo = minimo;
  campo.TamanhoMaximo = maximo;
  return campo;
}

// A currency sign, a thousands point or a long run before the comma makes a currency field, while
// the short "@@,@@" is a plain decimal. Without a mask the kind of entry decides. Both value kinds
// ignore the initial text and start at zero; the others show it.
TEST(TefFieldTest, TheMaskAndTheEntryChooseTheKindOfField) {
  using E = TZOViTEFAPITiposEntrada;
  struct Case {
    const char* mascara;
    E entrada;
    TTipoCampo tipo;
    std::string inicio;  // the text on show
  };
  const Case cases[] = {
      {"R$ @@@@@@,@@", E::tedTodos, TTipoCampo::tcoCurrency, "R$ 0,00"},
      {"@.@@@,@@", E::tedNumerico, TTipoCampo::tcoCurrency, "R$ 0,00"},
      {"@@@@@@,@@", E::tedAlfaNum, TTipoCampo::tcoCurrency, "R$ 0,00"},
      {"@@,@@", E::tedNumerico, TTipoCampo::tcoDecimal, "0,00"},
      {"", E::tedNumerico, TTipoCampo::tcoNumeric, "inicial"},
      {"", E::tedAlfabetico, TTipoCampo::tcoAlfa, "inicial"},
      {"", E::tedAlfaNum, TTipoCampo::tcoAlfaNum, "inicial"},
      {"", E::tedTodos, TTipoCampo::tcoString, "inicial"},
      {"", E::tedApenasLeitura, TTipoCampo::tcoString, "inicial"},
  };
  RecordingPrompter prompter;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mascara + std::string(" ") + std::to_string(static_cast<int>(c.entrada)));
    TefField field(Campo(c.mascara, c.entrada), "inicial", prompter);
    // FormShow works out the kind and the starting text, so the checks come after it.
    field.FormShow();
    EXPECT_EQ(field.fTipoCampo, c.tipo);
    EXPECT_EQ(field.edtResposta, c.inicio);
    EXPECT_EQ(field.somenteLeitura, c.entrada == E::tedApenasLeitura);
    EXPECT_FALSE(field.btRetornarVisivel);
    EXPECT_TRUE(field.TakeFocusRequest());
  }
}

// Value fields read all digits on show as hundredths: "R$ 0,00" followed by "1234" holds the
// digits 0001234, shown as "R$ 12,34" and answered as "12.34" with a point and no currency sign.
// Masked fields answer without their separators, so "12/30" and "1230" both give "1230".
TEST(TefFieldTest, TheAnswerIsTheValueTheMaskOrTheText) {
  using E = TZOViTEFAPITiposEntrada;
  struct Case {
    const char* name;
    TZOViTEFAPIDefinicaoCampo campo;
    std::string typed;  // appended to the text on show
    std::string shown;
    std::string answer;
  };
  const Case cases[] = {
      {"currency 1234", Campo("R$ @.@@@,@@", E::tedNumerico), "1234", "R$ 12,34", "12.34"},
      {"currency 5", Campo("R$ @.@@@,@@", E::tedNumerico), "5", "R$ 0,05", "0.05"},
      {"currency with thousands", Campo("R$ @.@@@,@@", E::tedNumerico), "123456", "R$ 1.234,56", "1234.56"},
      {"currency, nothing typed", Campo("R$ @.@@@,@@", E::tedNumerico), "", "R$ 0,00", "0.00"},
      {"decimal", Campo("@@,@@", E::tedNumerico), "990", "9,90", "9.90"},
      {"masked, typed with its separator", Campo("@@/@@", E::tedNumerico), "12/30", "12/30", "1230"},
      {"masked, typed without it", Campo("@@/@@", E::tedNumerico), "1230", "1230", "1230"},
      {"plain", Campo("", E::tedTodos), "ABC 12", "ABC 12", "ABC 12"},
  };
  RecordingPrompter prompter;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TefField field(c.campo, "", prompter);
    field.FormShow();
    // Typing is imitated by handing over the whole new text, as an edit box would, with the keys
    // added at its end.
    field.edtRespostaChange(field.edtResposta + c.typed);
    EXPECT_EQ(field.edtResposta, c.shown);
    EXPECT_EQ(field.Resposta(), c.answer);
  }
}

// Removing the last character leaves the digits 123, which are read again as hundredths: "R$ 12,3"
// becomes "R$ 1,23", not "R$ 12,30".
TEST(TefFieldTest, BackspaceOnAValueDropsItsLastDigit) {
  RecordingPrompter prompter;
  TefField field(Campo("R$ @.@@@,@@", TZOViTEFAPITiposEntrada::tedNumerico), "", prompter);
  field.FormShow();
  field.edtRespostaChange("R$ 12,34");
  field.edtRespostaChange("R$ 12,3");
  EXPECT_EQ(field.edtResposta, "R$ 1,23");
}

// Lengths are checked on the answer when OK is pressed. "12/3" answers "123", three characters
// against the four places of its mask, and is refused. "R$ 12,34" answers "12.34", five
// characters, yet passes a maximum of 4 because room is made for the point.
TEST(TefFieldTest, OkChecksTheAnswersLength) {
  using E = TZOViTEFAPITiposEntrada;
  struct Case {
    const char* name;
    TZOViTEFAPIDefinicaoCampo campo;
    std::string typed;
    Lines warnings;
  };
  const Case cases[] = {
      {"shorter than the minimum", Campo("", E::tedNumerico, 4, 8), "123", {"O Tamanho Mínimo para este campo e: 4"}},
      {"the minimum", Campo("", E::tedNumerico, 4, 8), "1234", {}},
      {"longer than the maximum", Campo("", E::tedNumerico, 0, 2), "123", {"O Tamanho Maximo para este campo e: 2"}},
      {"a mask's count of characters",
       Campo("@@/@@", E::tedNumerico),
       "12/3",
       {"O Tamanho Mínimo para este campo e: 4"}},
      {"a value's point counted in its maximum", Campo("R$ @.@@@,@@", E::tedNumerico, 0, 4), "1234", {}},
      {"no lengths", Campo("", E::tedTodos), "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new prompter for each case, so that warnings of the one before are not counted.
    RecordingPrompter prompter;
    TefField field(c.campo, "", prompter);
    field.FormShow();
    // Uses up the focus request made by FormShow; the one checked at the end can then only come
    // from the refused OK.
    field.TakeFocusRequest();
    field.edtRespostaChange(field.edtResposta + c.typed);
    field.btOKClick();
    EXPECT_EQ(prompter.warnings, c.warnings);
    // A refused OK leaves the dialog open for another try.
    EXPECT_EQ(field.Resultado(), c.warnings.empty() ? TefField::Fim::OK : TefField::Fim::Aberto);
    EXPECT_EQ(field.TakeFocusRequest(), !c.warnings.empty()) << "the focus back on the field";
  }
}

// The definition gives no lengths here, so both limits come from the mask: "@@/@@" has four
// places, and the slash is not counted.
TEST(TefFieldTest, AMaskedFieldTakesItsLengthsFromTheMask) {
  RecordingPrompter prompter;
  TefField field(Campo("@@/@@", TZOViTEFAPITiposEntrada::tedNumerico), "", prompter);
  field.FormShow();
  EXPECT_EQ(field.fMascara, "**/**");
  EXPECT_EQ(field.FTamanhoMinimo, 4);
  EXPECT_EQ(field.FTamanhoMaximo, 4);
  EXPECT_EQ(field.maxLength, 4);
  // Without a mask the maximum comes from the definition, and hiding the typed text does not
  // change it.
  TZOViTEFAPIDefinicaoCampo oculto = Campo("", TZOViTEFAPITiposEntrada::tedAlfaNum, 0, 6);
  oculto.OcultarDadosDigitados = true;
  TefField senha(oculto, "", prompter);
  senha.FormShow();
  EXPECT_TRUE(senha.oculto);
  EXPECT_EQ(senha.maxLength, 6);
}

// The caption shows whole seconds rounded down, so 2500 ms starts at "OK (2)" and reaches "OK (0)"
// after two ticks. The remaining half second still counts: at 2499 ms the message is open, at 2500
// ms it closes and the caption drops its number.
TEST(TefMessageTest, ATimedMessageCountsDownAndClosesItself) {
  testsupport::ScopedFakeTiming timing;
  TefMessage mensagem("APROVADA", 2500);
  Lines captions;
  // Hooked up before FormShow, so that the very first caption is recorded too.
  mensagem.OnChange = [&] { captions.push_back(mensagem.btOK); };
  mensagem.FormShow();
  timing->Advance(2499ms);
  EXPECT_FALSE(mensagem.Fechado());
  timing->Advance(1ms);
  EXPECT_TRUE(mensagem.Fechado());
  EXPECT_EQ(captions, (Lines{"OK (2)", "OK (1)", "OK (0)", "OK"}));
}

// The first click, on the button or on the text, only stops the countdown and takes the number off
// the caption. A second one on the button is needed to close.
TEST(TefMessageTest, AClickStopsTheCountdown) {
  testsupport::ScopedFakeTiming timing;
  struct Case {
    const char* name;
    void (TefMessage::*click)();
  };
  for (const Case& c : {Case{"on the button", &TefMessage::btOKClick}, Case{"on the message", &TefMessage::Clique}}) {
    SCOPED_TRACE(c.name);
    TefMessage mensagem("APROVADA", 5000);
    mensagem.FormShow();
    EXPECT_EQ(mensagem.btOK, "OK (5)");
    timing->Advance(1000ms);
    EXPECT_EQ(mensagem.btOK, "OK (4)");
    (mensagem.*c.click)();
    EXPECT_EQ(mensagem.btOK, "OK");
    // Far beyond the 5000 ms given, so a countdown that was still running would have closed the
    // message.
    timing->Advance(10000ms);
    EXPECT_FALSE(mensagem.Fechado()) << "it stays until closed";
    mensagem.btOKClick();
    EXPECT_TRUE(mensagem.Fechado());
  }
}

// A time of 0 means no countdown at all: the caption has no number from the start, and a minute
// later the message is still open.
TEST(TefMessageTest, WithoutATimeItWaitsForOk) {
  testsupport::ScopedFakeTiming timing;
  TefMessage mensagem("VERIFIQUE", 0);
  mensagem.FormShow();
  timing->Advance(60000ms);
  EXPECT_EQ(mensagem.btOK, "OK");
  EXPECT_FALSE(mensagem.Fechado());
  mensagem.btOKClick();
  EXPECT_TRUE(mensagem.Fechado());
}

// Besides the documented values, 1, 7 and -1 check that a gap, a number that is too large and a
// negative one all fall back to the automatic choice.
TEST(TefSettingsTest, LocalQRCodeChoosesWhereQrCodesAreShown) {
  using Q = TZOViTEFAPIExibicaoQRCode;
  const std::pair<int, Q> cases[] = {
      {0, Q::qrapiNaoSuportado},    {1, Q::qrapiAuto}, {2, Q::qrapiExibirPinPad}, {3, Q::qrapiExibirAplicacao},
      {4, Q::qrapiExibirAplicacao}, {7, Q::qrapiAuto}, {-1, Q::qrapiAuto}};
  for (const auto& [local, exibicao] : cases) EXPECT_EQ(ExibicaoQRCodeDe(local), exibicao) << local;
}

// Each case gives the keys of the section and the complete state expected afterwards, so a key
// that disturbs another setting is noticed as well.
TEST(TefSettingsTest, TheFileSetsTheComponentAndMissingKeysTakeTheirDefaults) {
  using P = TZOViTEFTratamentoTransacaoPendente;
  using I = TZOViTEFTratamentoTransacaoInicializacao;
  struct Case {
    const char* name;
    const char* keys;
    P pendente;
    I inicializacao;
    bool confirmar, autoAtendimento, desconto, saque, reduzida;
    TZOViTEFAPIExibicaoQRCode qr;
    std::string trabalho;  // in the shop folder unless it begins with "/"
  };
  // The "every key" case sets each value away from its default, so a key that was ignored would
  // show. The relative folder case adds the policy values the first two leave out, 1 for pending
  // and 0 for initialisation.
  const Case cases[] = {
      {"no keys", "", P::tefpenConfirmar, I::tefopiProcessarPendentes, true, true, false, false, false,
       TZOViTEFAPIExibicaoQRCode::qrapiNaoSuportado, "TEF/PGWeb"},
      {"every key",
       "TransacaoPendente=2\nTransacaoPendenteInicializacao=2\nConfirmarAutomaticamente=0\nAutoAtendimento=0\n"
       "SuportaDesconto=1\nSuportaSaque=1\nImprimirViaReduzida=1\nLocalQRCode=4\nDiretorioTrabalho=/var/pgweb\n",
       P::tefpenPerguntar, I::tefopiCancelarOuEstornar, false, false, true, true, true,
       TZOViTEFAPIExibicaoQRCode::qrapiExibirAplicacao, "/var/pgweb"},
      {"a relative working folder", "TransacaoPendente=1\nTransacaoPendenteInicializacao=0\nDiretorioTrabalho=paygo\n",
       P::tefpenEstornar, I::tefopiNenhum, true, true, false, false, false,
       TZOViTEFAPIExibicaoQRCode::qrapiNaoSuportado, "paygo"},
      {"the default written out", "DiretorioTrabalho=TEF/PGWeb\n", P::tefpenConfirmar, I::tefopiProcessarPendentes,
       true, true, false, false, false, TZOViTEFAPIExibicaoQRCode::qrapiNaoSuportado, "TEF/PGWeb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir shop;
    // A new component and folder for each case; nothing set by the case before can make this one
    // pass.
    TZOViTEFAPI tef;
    ApplyTefSettings(tef, util::IniFile::FromText(std::string("[TEF]\n") + c.keys), shop.Path(),
                     {"2.4.1", "  LOJA DA ESQUINA LTDA ", "11222333000181"});
    EXPECT_EQ(tef.Modelo(), TZOViTEFAPITipo::tefApiPayGoWeb);
    EXPECT_EQ(tef.TratamentoTransacaoPendente(), c.pendente);
    EXPECT_EQ(tef.TratamentoTransacaoInicializacao(), c.inicializacao);
    EXPECT_EQ(tef.ConfirmarTransacaoAutomaticamente, c.confirmar);
    EXPECT_EQ(tef.DadosAutomacao().AutoAtendimento, c.autoAtendimento);
    EXPECT_EQ(tef.DadosAutomacao().SuportaDesconto, c.desconto);
    EXPECT_EQ(tef.DadosAutomacao().SuportaSaque, c.saque);
    EXPECT_EQ(tef.DadosAutomacao().ImprimeViaClienteReduzida, c.reduzida);
    EXPECT_EQ(tef.ExibicaoQRCode, c.qr);
    EXPECT_EQ(tef.DadosAutomacao().VersaoAplicacao(), "2.4.1");
    EXPECT_EQ(tef.DadosAutomacao().NomeAplicacao(), "VORN PDV");
    EXPECT_EQ(tef.DadosAutomacao().NomeSoftwareHouse(), "VORN SISTEMAS");
    // The name was handed over with blanks around it and is expected back without them.
    EXPECT_EQ(tef.DadosEstabelecimento().RazaoSocial(), "LOJA DA ESQUINA LTDA");
    EXPECT_EQ(tef.DadosEstabelecimento().CNPJ, "11222333000181");
    // The component's folder keeps its trailing slash, unlike the driver's working folder compared
    // below.
    EXPECT_EQ(tef.DiretorioTrabalho(), shop.Path() + "/TEF/");
    const std::string trabalho = c.trabalho.starts_with('/') ? c.trabalho : shop.Path() + "/" + c.trabalho;
    // The cast relies on the PayGo Web driver being the one selected, which the check of Modelo
    // above covers.
    EXPECT_EQ(static_cast<TZOViTEFAPIClassPayGoWeb&>(tef.TEF()).DiretorioTrabalho(), trabalho);
  }
}

// The value 3 is one past the last policy. The other policy is missing from the file and passes
// with its default, so the error has to name the second key.
TEST(TefSettingsTest, APolicyOutOfRangeIsRefusedBeforeAnythingIsApplied) {
  testsupport::TempDir shop;
  // Made here because the file has to be written first, and ApplyTefSettings creates the folder
  // only after the policies pass.
  util::ForceDirectories(TefFolder(shop.Path()));
  util::WriteFileAtomic(TefConfigFile(shop.Path()), "[TEF]\nTransacaoPendenteInicializacao=3\n");
  TZOViTEFAPI tef;
  EXPECT_EQ(testsupport::ThrownMessage<std::runtime_error>(
                [&] { ApplyTefSettings(tef, util::IniFile(TefConfigFile(shop.Path())), shop.Path(), {}); },
                "(nothing thrown)"),
            "Valor inválido em TEF_CONFIG.ini, chave TransacaoPendenteInicializacao: 3");
  // Selecting the driver is the first change made to the component, so a model still at
  // tefApiNenhum shows that none of the settings got through.
  EXPECT_EQ(tef.Modelo(), TZOViTEFAPITipo::tefApiNenhum);
}

}  // namespace
}  // namespace app
