// The TEF form's rules without a window, over the stand-in PayGo Web library with its
// simulated host and PIN pad, the receipt printer on a file port and the demo shop's database:
// card payments and what the host holds of them afterwards, Esc at each step, receipts and
// their failure, the PIN pad's CPF, the administrative menu and the component's events.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/tef/tef_screen.h"
#include "app/core/tef/tests/tef_shop.h"
#include "app/core/tests/recording_prompter.h"
#include "devices/printer/pos_printer.h"
#include "testsupport/fake_timing.h"
#include "testsupport/firebird_db.h"
#include "util/files.h"
#include "util/strings.h"

namespace app::testing {
namespace {

using LedgerStatus = pgwebsim::LedgerEntry::Status;
using Lines = std::vector<std::string>;

util::Currency Money(const char* text) { return util::Currency::Parse(text); }

// Case-sensitive search for a piece of text anywhere in the string; an empty part is found in any
// text.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A sale approved once the card is read, awaiting its confirmation, with its receipts.
const char* const kApproved =
    "[operation 33]\nconfirm=1\nrequests=card\n"
    "item.PWINFO_RCPTMERCH=VIA ESTABELECIMENTO|CARTAO </abre_gaveta>|VALOR: R$ 25,90\n"
    "item.PWINFO_RCPTCHOLDER=VIA CLIENTE|APROVAÇÃO\n"
    "[request card]\ntype=card\n";

// What printing `receipt` sends to an Epson printer: the reset ("</zera>": ESC @) and the
// initialisation (ESC 2, ESC t 2 for code page 850), the text as written, a line feed
// ("</lf>"), the line fed before a cut (LinhasPular=1) and the full cut (GS V 0).
std::string EpsonReceipt(const Lines& receipt) {
  // The literal is split before the "2" because "\x1b2" would be read as one longer hex escape.
  // The cut gets an explicit length of 3, since its last byte is a NUL at which a plain C string
  // would end.
  std::string text;
  for (const std::string& line : receipt) text += line + "\n";
  return "\x1b@\x1b"
         "2\x1bt\x02" +
         text + " \n \n" + std::string("\x1dV\0", 3);
}

class TefScreenTest : public ::testing::Test {
 protected:
  // Runs after tela and the other members are built, so the screen is constructed while the
  // connection is still closed and tef has no model yet. A test body starts with both in place.
  TefScreenTest() {
    connection.Open(database.Params());
    shop.Prepare(tef);
  }

  // Builds a request for fiscal reference 4321. Only an indice starting with "2" is named DEBITO;
  // the others, even the unknown "9", are named CREDITO. The amount is written with a decimal
  // point, as "25.90".
  TefPaymentRequest Card(const char* indice = "2", int parcelas = 1, const char* valor = "25.90") const {
    return {"4321", indice[0] == '2' ? "DEBITO" : "CREDITO", indice, parcelas, Money(valor)};
  }

  // The host's records of this test, by status.
  int InLedger(LedgerStatus status) const {
    // Reads the ledger afresh at each call and counts over the whole test, so a test that loops
    // over several payments sees those of the earlier rounds too.
    const auto entries = shop.Ledger();
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [status](const auto& e) { return e.status == status; }));
  }

  // Matches the start of a line in the library's call log. An argument can thus be left open, or
  // pinned down by including the closing parenthesis in the prefix.
  bool Called(const std::string& prefix) const {
    for (const std::string& line : util::Split(shop.CallLog(), '\n'))
      if (line.starts_with(prefix)) return true;
    return false;
  }

  // Compares a whole log entry, not a part of one. An entry may itself hold line breaks, as a
  // menu's title followed by its options does.
  bool Logged(const std::string& line) const {
    return std::find(tela.MemMsg.begin(), tela.MemMsg.end(), line) != tela.MemMsg.end();
  }

  // The form is gone, the TEF and the printer stopped.
  void ExpectClosed() const {
    EXPECT_FALSE(forms.shown);
    EXPECT_FALSE(tef.Inicializado());
    EXPECT_FALSE(printer.Ativo());
  }

  // The order of the members matters: the fake timing is in force before the rest is built, and
  // tela comes last because its initialiser uses the connection, prompter, shop, tef, printer and
  // forms. Destruction runs in reverse, so the screen goes before the objects it was given.
  testsupport::ScopedFakeTiming timing;
  testsupport::FirebirdDb database{{testsupport::FirebirdDb::DemoScript()}};
  db::Connection connection;
  TefShop shop;
  RecordingPrompter prompter;
  TZOViTEFAPI tef;
  devices::TZOViPosPrinter printer;
  TefFakeForms forms;
  TefScreen tela{connection, prompter, shop.Path(), tef, printer, forms.Forms()};
};

TEST_F(TefScreenTest, AnApprovedCardIsConfirmedItsReceiptsPrintedAndItsRecordKept) {
  shop.WriteScenario(kApproved);
  const TefResult result = tela.AdicionarPagamento(Card("1", 1, "25.90"));

  EXPECT_EQ(result.outcome, TefOutcome::Approved);
  EXPECT_EQ(result.valor, Money("25.90"));
  EXPECT_EQ(result.nsu, "000001");
  EXPECT_EQ(result.rede, "DEMO");
  EXPECT_EQ(result.bandeira, "VISA");
  EXPECT_EQ(result.autorizacao, "A00001");
  ASSERT_EQ(shop.Ledger().size(), 1u);
  EXPECT_EQ(shop.Ledger()[0].status, LedgerStatus::kConfirmed);
  EXPECT_EQ(shop.Ledger()[0].fiscalRef, "4321");
  EXPECT_FALSE(tela.FTransacaoNegada);
  EXPECT_TRUE(prompter.errors.empty());

  // The merchant's copy, then the customer's once the operator wants it.
  EXPECT_EQ(prompter.questions, Lines{"Impressão de TEF\r\nImprimir Via do Cliente ?"});
  // The "</abre_gaveta>" inside the receipt has to come out as plain text, not be taken as a
  // printer tag. In the customer's copy, Ç and Ã are the single bytes 0x80 and 0xC7 of code page
  // 850.
  EXPECT_EQ(shop.Printed(), EpsonReceipt({"VIA ESTABELECIMENTO", "CARTAO </abre_gaveta>", "VALOR: R$ 25,90"}) +
                                EpsonReceipt({"VIA CLIENTE", "APROVA\x80\xc7O"}));

  // The form showed the method and the value, and logged the end of the operation.
  EXPECT_EQ(forms.shows, 1);
  EXPECT_EQ(tela.pnlOperacao, "CREDITO");
  EXPECT_EQ(tela.edtVlr_Transacao, Money("25.90"));
  EXPECT_TRUE(tela.pnlValorVisivel);
  // Each entry is looked up by itself, so neither their order nor other entries between them
  // matter. The amount is logged with a decimal comma, unlike the "25.90" the request was parsed
  // from.
  for (const char* line : {"Inicializar Executado", "------ Fim da Operação ------", "Sucesso: SIM", "- Rede: DEMO",
                           "- NSU: 000001", "- Tipo Cartão: Crédito", " - Valor: 25,90", "- PWINFO_REQNUM: 1"})
    EXPECT_TRUE(Logged(line)) << line;
  ExpectClosed();
}

TEST_F(TefScreenTest, TheOperationAndInstallmentsChooseWhatTheHostIsAsked) {
  struct Case {
    const char* indice;
    int parcelas;
    Lines sent;     // PW_iAddParam lines expected
    Lines notSent;  // items not given
  };
  // The number of installments can override the operation: "3" in one installment goes out as
  // FINTYPE 1 with no installment count. "1" in two sends the count but leaves FINTYPE out, and
  // the unknown "9" sends no card type.
  const Case cases[] = {
      {"1", 1, {"PWINFO_CARDTYPE, 1", "PWINFO_FINTYPE, 1", "PWINFO_PAYMNTTYPE, 1"}, {"PWINFO_INSTALLMENTS"}},
      {"2", 1, {"PWINFO_CARDTYPE, 2", "PWINFO_FINTYPE, 1"}, {"PWINFO_INSTALLMENTS"}},
      {"3", 3, {"PWINFO_CARDTYPE, 1", "PWINFO_FINTYPE, 4", "PWINFO_INSTALLMENTS, 3"}, {}},
      {"4", 3, {"PWINFO_CARDTYPE, 1", "PWINFO_FINTYPE, 2", "PWINFO_INSTALLMENTS, 3"}, {}},
      {"3", 1, {"PWINFO_CARDTYPE, 1", "PWINFO_FINTYPE, 1"}, {"PWINFO_INSTALLMENTS"}},
      {"1", 2, {"PWINFO_CARDTYPE, 1", "PWINFO_INSTALLMENTS, 2"}, {"PWINFO_FINTYPE"}},
      {"9", 1, {"PWINFO_FINTYPE, 1"}, {"PWINFO_CARDTYPE", "PWINFO_INSTALLMENTS"}},
  };
  shop.WriteScenario("[operation 33]\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.indice) + " in " + std::to_string(c.parcelas));
    // Called searches the whole log, so the previous case's lines have to go. Otherwise the
    // PWINFO_INSTALLMENTS sent for "3" in 3 would break the later "3" in 1, which expects none.
    std::filesystem::remove(util::JoinPath(shop.Work(), "pgwebsim-calls.log"));
    EXPECT_TRUE(tela.AdicionarPagamento(Card(c.indice, c.parcelas)).Approved());
    // An expected item is matched with its value and the closing parenthesis, so
    // "PWINFO_INSTALLMENTS, 3" can't be met by 30. An unwanted item is matched by its name and the
    // comma alone, which rules it out with any value.
    for (const std::string& item : c.sent) EXPECT_TRUE(Called("PW_iAddParam(" + item + ")")) << item;
    for (const std::string& item : c.notSent) EXPECT_FALSE(Called("PW_iAddParam(" + item + ",")) << item;
  }
}

TEST_F(TefScreenTest, ANotApprovedCardIsUndoneAndNotRegistered) {
  struct Case {
    const char* name;
    const char* scenario;
    const char* error;  // what the operator is shown
    LedgerStatus left;  // what the host holds of it
  };
  const Case cases[] = {
      {"declined", "[operation 33]\noutcome=decline\n", "TRANSACAO NEGADA", LedgerStatus::kUndone},
      {"cancelled on the PIN pad after the approval", "[operation 33]\noutcome=cancelAfterApproval\n",
       "OPERACAO CANCELADA", LedgerStatus::kUndone},
      {"connection lost after the approval", "[operation 33]\noutcome=connectionLost\n",
       "FALHA DE COMUNICACAO COM O HOST", LedgerStatus::kUndone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The check below reads the last error, and one left by the previous case would satisfy the
    // check that the list is not empty.
    prompter.errors.clear();
    shop.WriteScenario(c.scenario);
    const TefResult result = tela.AdicionarPagamento(Card());
    EXPECT_FALSE(result.Approved());
    EXPECT_EQ(result.outcome, TefOutcome::Denied);
    EXPECT_TRUE(tela.FTransacaoNegada);
    EXPECT_TRUE(Logged("- CancelarVenda"));
    ASSERT_FALSE(prompter.errors.empty());
    EXPECT_EQ(prompter.errors.back(), c.error);
    // The ledger is not emptied between cases, so these zeros also cover the earlier ones: no
    // round may leave a confirmed or awaiting charge behind.
    EXPECT_EQ(InLedger(LedgerStatus::kConfirmed), 0);
    EXPECT_EQ(InLedger(LedgerStatus::kAwaiting), 0);
    EXPECT_EQ(shop.ResponseFiles(), 0);
    EXPECT_EQ(shop.Printed(), "");
    ExpectClosed();
  }
}

TEST_F(TefScreenTest, EscAtEachStep) {
  shop.WriteTefConfig("ConfirmarAutomaticamente=0\n");
  // The library asks three things in turn: a menu for the form of payment, a typed number of
  // installments and then the card. Each gives Esc a different place to strike, and the DISPLAY
  // events put known texts on the customer's label while the card is read.
  shop.WriteScenario(
      "[operation 33]\nconfirm=1\nrequests=tipo, parcelas, card\n"
      "[request tipo]\ntype=menu\nidentifier=PWINFO_FINTYPE\nprompt=FORMA DE PAGAMENTO\noptions=A VISTA|PARCELADO\n"
      "values=1|2\n"
      "[request parcelas]\ntype=typed\nidentifier=PWINFO_INSTALLMENTS\nprompt=PARCELAS\nentryTypes=1\n"
      "minLength=1\nmaxLength=2\n"
      "[request card]\ntype=card\nevents=DISPLAY:INSIRA O CARTAO; DISPLAY:PROCESSANDO; OK\n");
  // Makes a menu answer that picks an option by its index from 0: choose(0) takes "A VISTA", whose
  // value is 1, and choose(1) takes "PARCELADO", whose value is 2. The option is captured by copy
  // because the answer runs later, inside the payment.
  const auto choose = [](int option) {
    return [option](TefMenu& menu) {
      menu.itemIndex = option;
      menu.btOKClick();
    };
  };
  // Makes a field answer that types the text and presses OK. The text goes through the field's
  // change handler, as an operator's typing would, instead of being assigned to the answer.
  const auto type = [](const char* text) {
    return [text](TefField& field) {
      field.edtRespostaChange(text);
      field.btOKClick();
    };
  };
  struct Case {
    const char* step;
    std::function<void(TefFakeForms&)> script;
    bool approved;
  };
  // Each script answers the steps before the one under test and cancels there. To reach the PIN
  // pad, the menu takes "PARCELADO" and the field takes "2", then Esc comes at the refresh that
  // shows "INSIRA O CARTAO". The last case presses it after the approval, when it must no longer
  // undo the payment.
  const Case cases[] = {
      {"the menu", [](TefFakeForms& f) { f.menuAnswers = {[](TefMenu& menu) { menu.btCancelarClick(); }}; }, false},
      {"the field",
       [&](TefFakeForms& f) {
         f.menuAnswers = {choose(1)};
         f.fieldAnswers = {[](TefField& field) { field.btCancelarClick(); }};
       },
       false},
      {"the wait on the PIN pad",
       [&](TefFakeForms& f) {
         f.menuAnswers = {choose(1)};
         f.fieldAnswers = {type("2")};
         f.onRefresh = [](TefScreen& t) {
           if (t.lblMensagemCliente == "INSIRA O CARTAO") t.FormKeyEscape();
         };
       },
       false},
      {"after the approval",
       [&](TefFakeForms& f) {
         f.menuAnswers = {choose(0)};
         f.fieldAnswers = {type("1")};
         // The screens are cleared once the library's transaction is over, approved.
         f.onRefresh = [](TefScreen& t) {
           if (t.lblMensagemCliente == " " && t.lblMensagemOperador == " ") t.FormKeyEscape();
         };
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // Drops the previous case's answers and refresh hook, so an unused answer can't serve the next
    // dialog. The assignment is made in place, so the object from which tela got its forms remains
    // the same one.
    forms = {};
    c.script(forms);
    // The ledger keeps growing over the cases, so the expected count is relative: the three
    // cancelled cases leave it as it was, and the approved one adds one.
    const int before = InLedger(LedgerStatus::kConfirmed);
    const TefResult result = tela.AdicionarPagamento(Card("1"));
    EXPECT_EQ(result.Approved(), c.approved);
    // Whatever was pressed, the host holds what the payment screen is told: a charge that is
    // registered is confirmed, and nothing is left awaiting its confirmation.
    EXPECT_EQ(InLedger(LedgerStatus::kConfirmed), before + (c.approved ? 1 : 0));
    EXPECT_EQ(InLedger(LedgerStatus::kAwaiting), 0);
    ExpectClosed();
  }
  EXPECT_TRUE(Called("PW_iPPAbort()")) << "Esc reached the PIN pad";
}

TEST_F(TefScreenTest, AReceiptThatFailsToPrintNeverUndoesThePaymentAndPrintsAgainFromTheAdministrativeMenu) {
  // The printer's file is put in a folder of its own, so that removing this folder takes away the
  // port and leaves the TEF's settings and ledger in place.
  const std::string gone = shop.Path() + "/impressora";
  util::ForceDirectories(gone);
  shop.WritePrinter(1, gone + "/recibos.prn");
  // The printer's port goes once the TEF has started: nothing can be printed.
  forms.onRefresh = [&gone](TefScreen& t) {
    // A cleared label holds a single space, not an empty text. The hook may run again with the
    // label still cleared; remove_all on a folder already gone just returns 0.
    if (t.lblMensagemCliente == " ") std::filesystem::remove_all(gone);
  };
  shop.WriteScenario(kApproved);
  const TefResult result = tela.AdicionarPagamento(Card());
  EXPECT_TRUE(result.Approved());
  ASSERT_EQ(shop.Ledger().size(), 1u);
  EXPECT_EQ(shop.Ledger()[0].status, LedgerStatus::kConfirmed);
  ASSERT_EQ(prompter.errors.size(), 1u);
  EXPECT_TRUE(prompter.errors[0].starts_with("Falha ao Imprimir Comprovante TEF - ")) << prompter.errors[0];
  EXPECT_TRUE(Contains(prompter.errors[0], "reimprima o comprovante pelo menu administrativo do TEF"));
  EXPECT_FALSE(tela.FTransacaoNegada);
  ExpectClosed();

  // The printer fixed, the TEF's administrative menu prints the receipt again.
  forms.onRefresh = nullptr;
  // Back on the default file, to which the failed payment wrote nothing, so the check on Printed
  // below sees the reprint alone.
  shop.WritePrinter(1, shop.PrinterFile());
  shop.WriteScenario(
      "[operation 32]\nrequests=funcao\nreceiptMode=2\nitem.PWINFO_RCPTMERCH=REIMPRESSAO|VIA ESTABELECIMENTO|NSU: "
      "000001\n"
      "[request funcao]\ntype=menu\nidentifier=PWINFO_OPERATION\nprompt=ADMINISTRATIVO\nshortcuts=1\n"
      "options=REIMPRESSAO|TESTE DE COMUNICACAO\nvalues=16|20\n");
  // The menu is answered by its shortcut key instead of by selecting and pressing OK: '1' stands
  // for the first option, REIMPRESSAO. A true result means that the key was taken.
  forms.menuAnswers = {[](TefMenu& menu) { EXPECT_TRUE(menu.lbOpcoesKeyPress('1')); }};
  tela.btnTEF_ADMClick();
  EXPECT_EQ(forms.menus, Lines{"ADMINISTRATIVO"});
  EXPECT_EQ(shop.Printed(), EpsonReceipt({"REIMPRESSAO", "VIA ESTABELECIMENTO", "NSU: 000001"}));
  // Still the one error of the failed print: the administrative operation has added none.
  EXPECT_EQ(prompter.errors.size(), 1u);
}

TEST_F(TefScreenTest, WhileAnOperationRunsNoOtherStartsAndTheFormStaysOpen) {
  shop.WriteScenario(kApproved);
  bool tried = false;
  // A window event that reaches the checkout while the card is read.
  forms.onRefresh = [&](TefScreen& t) {
    // The attempts are made at the first refresh only. exchange sets the flag before they run, so
    // a refresh set off by one of them returns here instead of trying again.
    if (std::exchange(tried, true)) return;
    EXPECT_TRUE(t.EmOperacao());
    EXPECT_FALSE(t.FormCloseQuery());
    // The menu button must not throw, as it answers a click: its refusal reaches the operator as
    // an error on the prompter, the single one expected below. The two calls after it are made by
    // code, and refuse by throwing.
    t.btnTEF_ADMClick();
    EXPECT_THROW(t.AdicionarPagamento(Card()), std::runtime_error);
    EXPECT_THROW(t.ObterCPF(), std::runtime_error);
  };
  EXPECT_TRUE(tela.AdicionarPagamento(Card()).Approved());
  EXPECT_TRUE(tried);
  EXPECT_EQ(prompter.errors, Lines{"Falha ao Abrir Tela de Configuração do TEF - Operação TEF em andamento"});
  // One record, confirmed, shows that the refused attempts neither started a second charge nor
  // disturbed the running one.
  ASSERT_EQ(shop.Ledger().size(), 1u);
  EXPECT_EQ(shop.Ledger()[0].status, LedgerStatus::kConfirmed);
  EXPECT_FALSE(tela.EmOperacao());
  EXPECT_TRUE(tela.FormCloseQuery());
}

TEST_F(TefScreenTest, TheAdministrativeMenuShowsTheLogUntilTheOperatorClosesIt) {
  shop.WriteScenario("[operation 32]\noutcome=cancel\n");
  // Unlike a payment, which closes the form by itself, this operation leaves the form and the TEF
  // running when it ends, even when it was cancelled. They stop only when the form is closed
  // below.
  tela.btnTEF_ADMClick();
  EXPECT_TRUE(forms.shown);
  EXPECT_TRUE(tela.MemMsgVisivel);
  EXPECT_FALSE(tela.pnlValorVisivel);
  EXPECT_FALSE(tela.pnlOperacaoVisivel);
  EXPECT_TRUE(Logged("EfetuarAdministrativa( tefopAdministrativo,  )"));
  EXPECT_EQ(prompter.errors, Lines{"OPERACAO CANCELADA"});
  EXPECT_TRUE(tef.Inicializado()) << "until the form closes";
  EXPECT_EQ(shop.Printed(), "");

  tela.FormKeyEscape();
  ExpectClosed();
}

TEST_F(TefScreenTest, EachOperationStartsWithAnEmptyLog) {
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  // The administrative case needs the Esc because its form stays open to show the log; without it
  // ExpectClosed would fail. A payment needs no such step.
  const Case cases[] = {
      {"a card payment", [this] { tela.AdicionarPagamento(Card()); }},
      {"the administrative menu",
       [this] {
         tela.btnTEF_ADMClick();
         tela.FormKeyEscape();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts valid settings back, since the previous round left TransacaoPendente=9, with which the
    // first payment could not be approved.
    shop.WriteTefConfig("");
    shop.WriteScenario(kApproved);
    ASSERT_TRUE(tela.AdicionarPagamento(Card()).Approved());
    ASSERT_TRUE(Logged("Sucesso: SIM"));
    prompter.errors.clear();

    // The next operation fails on its settings: its error is shown over its own log only.
    shop.WriteTefConfig("TransacaoPendente=9\n");
    bool earlierLines = false;
    // The log is checked at each refresh as well as at the end. An old log shown for a moment and
    // then cleared would pass the final check alone.
    forms.onRefresh = [&](TefScreen& t) {
      if (std::find(t.MemMsg.begin(), t.MemMsg.end(), "Sucesso: SIM") != t.MemMsg.end()) earlierLines = true;
    };
    c.run();
    // The hook refers to earlierLines, which ends with this round of the loop, so it must not
    // outlive it.
    forms.onRefresh = nullptr;
    EXPECT_FALSE(earlierLines) << "the form showed the earlier operation's log";
    EXPECT_FALSE(Logged("Sucesso: SIM"));
    EXPECT_TRUE(Logged("- AtivarTEF"));
    EXPECT_EQ(prompter.errors, Lines{"Falha - Valor inválido em TEF_CONFIG.ini, chave TransacaoPendente: 9"});
    ExpectClosed();
  }
}

TEST_F(TefScreenTest, ATefThatDoesNotStartRegistersNothing) {
  shop.WriteScenario("[library]\nwriteError=1\n");
  const TefResult result = tela.AdicionarPagamento(Card());
  // A start that fails has its own outcome, apart from Denied: the host was never asked for a
  // charge, hence the empty ledger.
  EXPECT_EQ(result.outcome, TefOutcome::NotInitialised);
  ASSERT_EQ(prompter.errors.size(), 1u);
  EXPECT_TRUE(prompter.errors[0].starts_with("Falha - ")) << prompter.errors[0];
  EXPECT_TRUE(shop.Ledger().empty());
  ExpectClosed();

  prompter.errors.clear();
  tela.btnTEF_ADMClick();
  EXPECT_EQ(prompter.errors.size(), 1u) << "the administrative menu reports the start only";
}

TEST_F(TefScreenTest, WithoutItsSettingsFileTheTefIsNotConfigured) {
  std::filesystem::remove(shop.Path() + "/TEF/TEF_CONFIG.ini");
  // The fixture's tef already had its model set by Prepare, which would hide the result. A new
  // component and printer show what the screen does by itself; PosPrinter.ini is still in the
  // folder, yet the printer's port must stay empty.
  TZOViTEFAPI bare;
  devices::TZOViPosPrinter barePrinter;
  TefScreen bareScreen{connection, prompter, shop.Path(), bare, barePrinter, forms.Forms()};
  bareScreen.Iniciar_Config_TEF();
  EXPECT_EQ(bare.Modelo(), TZOViTEFAPITipo::tefApiNenhum);
  EXPECT_EQ(barePrinter.Porta(), "");
  EXPECT_FALSE(bare.DadosAutomacao().AutoAtendimento);
}

TEST_F(TefScreenTest, TheBuyersCpfIsReadOnThePinPad) {
  struct Case {
    const char* userData;  // what the PIN pad answers
    const char* cpf;
  };
  // A timeout and a cancellation on the PIN pad both come back as an empty CPF, without an
  // exception. A PIN pad error, tried after the loop, throws instead, and the TEF must be stopped
  // in that case too.
  const Case cases[] = {{"12345678909", "12345678909"}, {"PWRET_TIMEOUT", ""}, {"PWRET_CANCEL", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.userData);
    shop.WriteScenario(std::string("[library]\nuserData=") + c.userData + "\n");
    EXPECT_EQ(tela.ObterCPF(), c.cpf);
    EXPECT_EQ(forms.shows, 0) << "the form is not shown";
    ExpectClosed();
  }
  shop.WriteScenario("[library]\npinPadError=1\n");
  EXPECT_THROW(tela.ObterCPF(), std::exception);
  ExpectClosed();
}

TEST_F(TefScreenTest, AFailedOperationShowsItsTextWithThePendingPolicy) {
  struct Case {
    const char* policy;  // TransacaoPendente
    Lines shown;
  };
  // With 0 or 1 the host's text is shown with a second line telling what will become of the
  // transaction: CONFIRMADA for 0, ESTORNADA for 1. With 2 no error is shown at all.
  const Case cases[] = {
      {"0", {"TRANSACAO PENDENTE NO HOST\r\nTransação será CONFIRMADA"}},
      {"1", {"TRANSACAO PENDENTE NO HOST\r\nTransação será ESTORNADA"}},
      {"2", {}},
  };
  shop.WriteScenario("[operation 33]\noutcome=decline\nresultMessage=TRANSACAO PENDENTE NO HOST\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.policy);
    shop.WriteTefConfig(std::string("TransacaoPendente=") + c.policy + "\n");
    prompter.errors.clear();
    EXPECT_FALSE(tela.AdicionarPagamento(Card()).Approved());
    EXPECT_EQ(prompter.errors, c.shown);
  }
}

TEST_F(TefScreenTest, APendingTransactionIsSettledByTheOperatorsAnswer) {
  struct Case {
    bool yes;
    LedgerStatus status;
  };
  for (const Case c : {Case{true, LedgerStatus::kConfirmed}, Case{false, LedgerStatus::kUndone}}) {
    SCOPED_TRACE(c.yes);
    // Each case has its own shop and component, so the ledger starts empty and the NSU in the
    // question is 000001 both times. The prompter, printer and forms are the fixture's.
    TefShop pending("TransacaoPendente=2\n");
    TZOViTEFAPI component;
    pending.Prepare(component);
    TefScreen screen{connection, prompter, pending.Path(), component, printer, forms.Forms()};
    // A payment approved at the host whose confirmation never went: the checkout stopped.
    pending.WriteScenario(kApproved);
    screen.Iniciar_Config_TEF();
    // Set after the settings are read, so that this value is the one in force during the payment.
    // The payment goes straight to the component, not through AdicionarPagamento, which would
    // confirm it.
    component.ConfirmarTransacaoAutomaticamente = false;
    component.Inicializar();
    ASSERT_TRUE(component.EfetuarPagamento("4321", Money("10"), TZOViTEFModalidadePagamento::tefmpCartao));
    component.DesInicializar();
    ASSERT_EQ(pending.Ledger()[0].status, LedgerStatus::kAwaiting);

    prompter.questions.clear();
    prompter.answers = {c.yes};
    // Starting the TEF again finds the awaiting record and asks about it before any new operation.
    // The answer settles it: yes confirms, no undoes, and the start succeeds either way.
    EXPECT_TRUE(screen.Iniciar_TEF());
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0],
              "Transação Pendente\r\nTransação Pendente.\r\nRede: DEMO\r\nNSU: 000001\r\n\r\nConfirmar ?");
    EXPECT_EQ(pending.Ledger()[0].status, c.status);
    screen.FormClose();
  }
}

TEST_F(TefScreenTest, TheComponentsEventsReachTheLabelsAndTheDialogs) {
  struct Case {
    const char* name;
    std::string mensagem;
    TZOViTEFAPITela terminal;
    int milissegundos;
    std::string cliente;  // the labels afterwards
    std::string operador;
    Lines dialogs;
  };
  // The time chooses the place. With -1 the text goes to the label of the given screen, or to both
  // for telaTodas. With 0 or 5000 it opens a dialog and leaves the labels alone. An empty text
  // opens none, whatever its time, and sets the labels to a space.
  const Case cases[] = {
      {"for the customer", "INSIRA O CARTAO", TZOViTEFAPITela::telaCliente, -1, "INSIRA O CARTAO", "", {}},
      {"for the operator", "AGUARDE", TZOViTEFAPITela::telaOperador, -1, "", "AGUARDE", {}},
      {"for both", "PROCESSANDO", TZOViTEFAPITela::telaTodas, -1, "PROCESSANDO", "PROCESSANDO", {}},
      {"cleared", "", TZOViTEFAPITela::telaTodas, 5000, " ", " ", {}},
      {"for a while", "SENHA INVALIDA", TZOViTEFAPITela::telaOperador, 5000, "", "", {"SENHA INVALIDA"}},
      {"until closed", "VERIFIQUE O CARTAO", TZOViTEFAPITela::telaCliente, 0, "", "", {"VERIFIQUE O CARTAO"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied first, so that a label the event never touched ("") can be told from one it cleared
    // (" ").
    tela.lblMensagemCliente.clear();
    tela.lblMensagemOperador.clear();
    forms.messages.clear();
    tef.QuandoExibirMensagem(c.mensagem, c.terminal, c.milissegundos);
    EXPECT_EQ(tela.lblMensagemCliente, c.cliente);
    EXPECT_EQ(tela.lblMensagemOperador, c.operador);
    EXPECT_EQ(forms.messages, c.dialogs);
  }

  // Starts at a value that neither a choice nor a cancellation gives here, so the -1 below must
  // have been written by the handler.
  int item = 7;
  tef.QuandoPerguntarMenu("VAZIO", {}, item);
  EXPECT_EQ(item, -1) << "an empty menu is cancelled without a dialog";
  EXPECT_TRUE(forms.menus.empty());
  EXPECT_TRUE(Logged("QuandoPerguntarMenu: VAZIO"));

  forms.menuAnswers = {[](TefMenu& menu) { menu.btRetornarClick(); }};
  tef.QuandoPerguntarMenu("MENU", {"A", "B"}, item);
  // Going back has its own result, -2, so that the component can tell it from a cancellation, -1.
  EXPECT_EQ(item, -2);
  EXPECT_TRUE(Logged("QuandoPerguntarMenu: MENU\r\nA\r\nB"));

  TZOViTEFAPIDefinicaoCampo campo;
  campo.TituloPergunta = "VALOR";
  campo.MascaraDeCaptura = "R$ @.@@@,@@";
  campo.TipoDeEntrada = TZOViTEFAPITiposEntrada::tedNumerico;
  forms.fieldAnswers = {[](TefField& field) {
    // The typed digits are added to what the field already holds once shown. The mask has two
    // places after its comma, so 1234 stands for 12,34, and the answer is handed back with a point
    // and without the "R$".
    field.edtRespostaChange(field.edtResposta + "1234");
    field.btOKClick();
  }};
  std::string resposta;
  // Both flags start as true, so finding them false proves that the handler sets them.
  bool validado = true;
  bool cancelado = true;
  tef.QuandoPerguntarCampo(campo, resposta, validado, cancelado);
  EXPECT_EQ(resposta, "12.34");
  EXPECT_FALSE(validado);
  EXPECT_FALSE(cancelado);
  EXPECT_TRUE(Logged("QuandoPerguntarCampo: VALOR"));
}

TEST_F(TefScreenTest, AQrCodeIsShownOnTheFormWhileThePaymentWaitsForIt) {
  shop.WriteTefConfig("LocalQRCode=3\n");
  shop.WriteScenario(
      "[operation 33]\nrequests=pix\n"
      "[request pix]\ntype=qrCode\nidentifier=PWINFO_AUTHPOSQRCODE\nprompt=LEIA O QR CODE\nqrCode=00020126PIX\n");
  std::string shown;
  // The code is on the form only while the payment waits, so it has to be caught during a refresh;
  // by the time AdicionarPagamento returns it has been removed.
  forms.onRefresh = [&shown](TefScreen& t) {
    if (!t.qrCode.empty()) shown = t.qrCode;
  };
  EXPECT_TRUE(tela.AdicionarPagamento(Card()).Approved());
  EXPECT_EQ(shown, "00020126PIX");
  EXPECT_EQ(tela.qrCode, "") << "removed once the payment is over";
}

TEST_F(TefScreenTest, TheTefButtonFollowsTheTefSwitch) {
  for (const bool on : {false, true}) {
    // The same screen is asked after each update, so a value read once and kept would fail on the
    // second round.
    connection.Execute("UPDATE configuracao_2 SET nfce_ativar_tef = ?", {on ? "T" : "F"});
    EXPECT_EQ(tela.TEFAtivo(), on);
  }
}

}  // namespace
}  // namespace app::testing
