// The simulated host and PIN pad: scripted data requests, outcomes, the ledger across a
// restart, the PIN pad's loop and own capture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standins/pgweb/tests/standin_fixture.h"
#include "tef/pgweb_codes.h"
#include "util/cp1252.h"
#include "util/files.h"

namespace pgwebsim_test {
namespace {

// Runs the PIN pad's loop to its end, collecting what it shows.
PWRET RunPinPad(const LoadedStandin& library, std::vector<std::string>& shown) {
  // PWRET_DISPLAY and PWRET_NOTHING mean the operation is still running, so any other code is its
  // end. The loop has no limit of its own: it relies on the scripted events running out.
  for (;;) {
    std::string display;
    const PWRET result = library.EventLoop(display);
    if (result == PWRET_DISPLAY) {
      shown.push_back(display);
    } else if (result != PWRET_NOTHING) {
      return result;
    }
  }
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Walks one sale through four rounds of requests (a menu, a typed value, card and PIN together,
// card removal), then checks the results, the ledger and the call log it leaves.
TEST_F(StandinTest, ASaleRunsThroughItsDataRequestsAndAwaitsConfirmation) {
  // In `requests`, commas separate successive answers and a plus sign puts two requests into one
  // answer, so card and PIN arrive as two records. `busy=1` inserts one PWRET_NOTHING before the
  // first request. A bar inside a DISPLAY event reaches the caller as a carriage return.
  WriteScenario(
      "[operation 33]\n"
      "busy=1\n"
      "requests=menu, parcelas, card+pin, remove\n"
      "processMessage=AGUARDE\n"
      "network=CIELO\n"
      "[request menu]\n"
      "type=menu\n"
      "identifier=PWINFO_FINTYPE\n"
      "prompt=FORMA DE PAGAMENTO\n"
      "options=À VISTA|PARCELADO\n"
      "values=1|2\n"
      "[request parcelas]\n"
      "type=typed\n"
      "identifier=60\n"
      "prompt=NÚMERO DE PARCELAS\n"
      "minLength=1\n"
      "maxLength=2\n"
      "entryTypes=1\n"
      "[request card]\n"
      "type=card\n"
      "cardEntry=3\n"
      "events=DISPLAY:INSIRA OU PASSE|O CARTAO; NOTHING*2; OK\n"
      "cardNumber=5555666677778888\n"
      "[request pin]\n"
      "type=pin\n"
      "events=DISPLAY:SENHA; OK\n"
      "[request remove]\n"
      "type=removeCard\n");
  const LoadedStandin library(PGWEBSIM_LIBRARY_FULL, CopyFolder("lib"));
  ASSERT_EQ(library.Init(Work()), PWRET_OK);
  ASSERT_EQ(library.Begin(PWOPER_SALE, {{PWINFO_TOTAMNT, "1050"}, {PWINFO_FISCALREF, "VENDA-1"}}), PWRET_OK);
  // The message must be readable before the first execution, while the checkout has nothing else
  // to show.
  EXPECT_EQ(library.Result(PWINFO_PROCESSMSG), "AGUARDE");

  std::vector<PW_GetData> records;
  // This is the single busy answer of the scenario; the next call brings the menu.
  EXPECT_EQ(library.Exec(records), PWRET_NOTHING);
  ASSERT_EQ(library.Exec(records), PWRET_MOREDATA);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].bTipoDeDado, PWDAT_MENU);
  EXPECT_EQ(records[0].wIdentificador, PWINFO_FINTYPE);
  EXPECT_EQ(records[0].bNumOpcoesMenu, 2);
  // The records hold the library's own Windows-1252 bytes, since Exec converts nothing in them;
  // the expected text is converted instead.
  EXPECT_EQ(std::string(records[0].vszTextoMenu[0]), util::Utf8ToCp1252("À VISTA"));
  EXPECT_EQ(std::string(records[0].vszValorMenu[1]), "2");

  ASSERT_EQ(library.Exec(records), PWRET_MOREDATA) << "an unanswered request is asked again";
  EXPECT_EQ(records[0].bTipoDeDado, PWDAT_MENU);
  ASSERT_EQ(library.Add(PWINFO_FINTYPE, "2"), PWRET_OK);
  ASSERT_EQ(library.Exec(records), PWRET_MOREDATA);
  EXPECT_EQ(std::string(records[0].szPrompt), util::Utf8ToCp1252("NÚMERO DE PARCELAS"));
  EXPECT_EQ(records[0].bTamanhoMaximo, 2);
  // The scenario gives this request's identifier as the number 60 and the menu's by name. The
  // answer under PWINFO_INSTALLMENTS is accepted for it, so both spellings work.
  ASSERT_EQ(library.Add(PWINFO_INSTALLMENTS, "3"), PWRET_OK);

  ASSERT_EQ(library.Exec(records), PWRET_MOREDATA);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].bTipoDeDado, PWDAT_CARDINF);
  EXPECT_EQ(uint32_t{records[0].ulTipoEntradaCartao}, 3u) << "a packed field, read by value";
  // Index 1 is the PIN record, so a card reading there is refused although a card request stands
  // at index 0.
  EXPECT_EQ(PGWEB_ENTRY(library, PW_iPPGetCard)(1), PWRET_INVPARAM);
  std::vector<std::string> shown;
  // Starting an operation merely arms it; its events come out through the loop. Both operations
  // have to finish before the next execution can move past this pair of records.
  ASSERT_EQ(PGWEB_ENTRY(library, PW_iPPGetCard)(0), PWRET_OK);
  EXPECT_EQ(RunPinPad(library, shown), PWRET_OK);
  ASSERT_EQ(PGWEB_ENTRY(library, PW_iPPGetPIN)(1), PWRET_OK);
  EXPECT_EQ(RunPinPad(library, shown), PWRET_OK);
  // Both runs append to the same vector, so the order of the texts also shows that the card came
  // before the PIN.
  EXPECT_EQ(shown, (std::vector<std::string>{"INSIRA OU PASSE\rO CARTAO", "SENHA"}));

  ASSERT_EQ(library.Exec(records), PWRET_MOREDATA);
  EXPECT_EQ(records[0].bTipoDeDado, PWDAT_PPREMCRD);
  ASSERT_EQ(PGWEB_ENTRY(library, PW_iPPRemoveCard)(), PWRET_OK);
  EXPECT_EQ(RunPinPad(library, shown), PWRET_OK);
  // With the card removed no request is left, and this execution brings the approval.
  ASSERT_EQ(library.Exec(records), PWRET_OK);

  struct Item {
    PWINFO info;
    std::string value;
  };
  // Some values echo what the checkout sent (amount, fiscal reference, menu choice, instalments)
  // and others come from the host's side. The card number keeps its first six and last four
  // digits: 5555666677778888 becomes 555566******8888, and the short form is 8888.
  for (const Item& item :
       {Item{PWINFO_TOTAMNT, "1050"}, Item{PWINFO_CURRENCY, "986"}, Item{PWINFO_CURREXP, "2"},
        Item{PWINFO_FISCALREF, "VENDA-1"}, Item{PWINFO_CARDTYPE, "1"}, Item{PWINFO_FINTYPE, "2"},
        Item{PWINFO_INSTALLMENTS, "3"}, Item{PWINFO_REQNUM, "1"}, Item{PWINFO_AUTHSYST, "CIELO"},
        Item{PWINFO_AUTEXTREF, "000001"}, Item{PWINFO_CNFREQ, "1"}, Item{PWINFO_CARDENTMODE, "2"},
        Item{PWINFO_CARDFULLPAN, "555566******8888"}, Item{PWINFO_CARDPARCPAN, "8888"}, Item{PWINFO_RCPTPRN, "3"}}) {
    // Names the item in a failure message, as every pass through the loop shares one expectation.
    SCOPED_TRACE(tef::PwInfoName(item.info));
    EXPECT_EQ(library.Result(item.info), item.value);
  }
  // The value depends on when the test runs, so its length alone is checked.
  EXPECT_EQ(library.Result(PWINFO_DATETIME).size(), 14u);
  EXPECT_TRUE(Contains(library.Result(PWINFO_RCPTCHOLDER), "VIA CLIENTE\r\n"));
  // The amount travels in cents: 1050 is printed as 10,50.
  EXPECT_TRUE(Contains(library.Result(PWINFO_RCPTFULL), "VALOR: R$ 10,50"));

  EXPECT_EQ(library.Inquiry("1"), "awaiting");
  EXPECT_EQ(library.ConfirmLast(PWCNF_CNF_AUTO), PWRET_OK);
  EXPECT_EQ(library.Inquiry("1"), "confirmed");
  // A transaction can be settled once. The results still name it after the first confirmation, so
  // the second call sends the same references and is refused because of the ledger's state alone.
  EXPECT_EQ(library.ConfirmLast(PWCNF_CNF_AUTO), PWRET_INVALIDTRN);

  const std::string log = CallLog();
  EXPECT_TRUE(Contains(log, "PW_iExecTransac() -> PWRET_MOREDATA PWDAT_MENU:PWINFO_FINTYPE\n")) << log;
  EXPECT_TRUE(Contains(log, "PW_iPPGetCard(0) -> PWRET_OK\n")) << log;
  // The refused second confirmation is the one sought here. Its references show the numbering:
  // request 1 gives L000001 and 000001, padded to six digits.
  EXPECT_TRUE(Contains(log,
                       "PW_iConfirmation(PWCNF_CNF_AUTO, 1, L000001, 000001, 1234567890, CIELO) -> "
                       "PWRET_INVALIDTRN\n"))
      << log;
}

// The reading ends in a fallback, so the card number has to be typed and passes through
// PW_iAddParam, whose arguments are logged.
TEST_F(StandinTest, ACardTypedAfterAFallbackIsNeverLoggedInClear) {
  WriteCardReadingScenario("FALLBACK");
  const LoadedStandin library(PGWEBSIM_LIBRARY_FULL, CopyFolder("lib"));
  ASSERT_NO_FATAL_FAILURE(StartCardReading(library));
  std::vector<std::string> shown;
  ASSERT_EQ(RunPinPad(library, shown), PWRET_FALLBACK);
  std::vector<PW_GetData> records;
  // A fallback ends the PIN pad's operation but does not answer the request, which is offered
  // again.
  ASSERT_EQ(library.Exec(records), PWRET_MOREDATA) << "the card is still wanted";
  ASSERT_EQ(library.Add(PWINFO_CARDFULLPAN, "4111111111111111"), PWRET_OK);
  ASSERT_EQ(library.Add(PWINFO_CARDEXPDATE, "12/30"), PWRET_OK);
  // Number and expiry date together stand in for the reading, and the sale goes on to its
  // approval.
  ASSERT_EQ(library.Exec(records), PWRET_OK);

  // The entry mode tells the two ways apart: 1 for this typed card, 2 for the card read on the PIN
  // pad in the full sale above.
  EXPECT_EQ(library.Result(PWINFO_CARDENTMODE), "1");
  EXPECT_EQ(library.Result(PWINFO_CARDFULLPAN), "411111******1111");
  // A typed number is masked in the results just as a read one is. The log replaces it whole, with
  // four stars whatever its length, so not even the last digits remain.
  EXPECT_FALSE(Contains(CallLog(), "4111111111111111")) << CallLog();
  EXPECT_TRUE(Contains(CallLog(), "PW_iAddParam(PWINFO_CARDFULLPAN, ****) -> PWRET_OK")) << CallLog();
}

// Each row adds its lines to the sale's scenario and states the code of the execution, the result
// message, the cancellation message and the answer to an inquiry about transaction 1.
TEST_F(StandinTest, EachOutcomeEndsTheTransactionAsAHostWould) {
  struct Case {
    const char* name;
    std::string operation;
    std::string code;
    std::string message;
    std::string cancelMessage;
    std::string ledger;
  };
  // PWRET_NODATA in a text column means that the library gave no such item or, in the last column,
  // has no such transaction. The last two rows matter most: the checkout sees a failure, yet the
  // host has approved, so the ledger holds a transaction that still awaits its confirmation or
  // undoing.
  const Case cases[] = {
      {"approval without confirmation", "confirm=0\n", "PWRET_OK", "TRANSACAO APROVADA", "PWRET_NODATA", "approved"},
      {"decline", "outcome=decline\n", "PWRET_FROMHOST", "TRANSACAO NEGADA", "PWRET_NODATA", "PWRET_NODATA"},
      {"decline of its own", "outcome=decline\ndeclineCode=PWRET_EMVDENIEDHOST\nresultMessage=SALDO INSUFICIENTE\n",
       "PWRET_EMVDENIEDHOST", "SALDO INSUFICIENTE", "PWRET_NODATA", "PWRET_NODATA"},
      {"time-out", "outcome=timeout\n", "PWRET_TIMEOUT", "TEMPO ESGOTADO", "OPERACAO CANCELADA", "PWRET_NODATA"},
      {"cancellation", "outcome=cancel\ncancelMessage=CANCELADA PELO CLIENTE\n", "PWRET_CANCEL", "OPERACAO CANCELADA",
       "CANCELADA PELO CLIENTE", "PWRET_NODATA"},
      {"connection lost after the approval", "outcome=connectionLost\n", "PWRET_HOSTCONNLOST",
       "FALHA DE COMUNICACAO COM O HOST", "PWRET_NODATA", "awaiting"},
      {"cancelled on the PIN pad after the approval", "outcome=cancelAfterApproval\n", "PWRET_CANCEL",
       "OPERACAO CANCELADA", "OPERACAO CANCELADA", "awaiting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptying the ledger restarts the numbering, so every row can ask about transaction 1;
    // otherwise entries of earlier rows would answer for it.
    util::WriteFileAtomic(util::JoinPath(Work(), "pgwebsim-ledger.txt"), "");
    WriteScenario("[operation 33]\n" + c.operation);
    const LoadedStandin library(PGWEBSIM_LIBRARY_FULL, CopyFolder(c.name));
    ASSERT_NO_FATAL_FAILURE(OpenSale(library));
    std::vector<PW_GetData> records;
    // Compared by name, so that a failure prints a readable code and not a number.
    EXPECT_EQ(tef::PwRetName(library.Exec(records)), c.code);
    EXPECT_EQ(library.Result(PWINFO_RESULTMSG), c.message);
    EXPECT_EQ(library.Result(PWINFO_CNCDSPMSG), c.cancelMessage);
    EXPECT_EQ(library.Inquiry("1"), c.ledger);
  }
}

// The host approved, the answer was lost: the references still let the checkout undo it.
TEST_F(StandinTest, ATransactionWhoseAnswerWasLostCanBeUndone) {
  WriteScenario("[operation 33]\noutcome=connectionLost\n");
  const LoadedStandin library(PGWEBSIM_LIBRARY_FULL, CopyFolder("lib"));
  ASSERT_NO_FATAL_FAILURE(OpenSale(library));
  std::vector<PW_GetData> records;
  ASSERT_EQ(library.Exec(records), PWRET_HOSTCONNLOST);
  // The failed execution still leaves the confirmation flag and the references, without which the
  // checkout could not name the transaction to undo.
  EXPECT_EQ(library.Result(PWINFO_CNFREQ), "1");
  EXPECT_EQ(library.ConfirmLast(PWCNF_REV_COMM_AUT), PWRET_OK);
  EXPECT_EQ(library.Inquiry("1"), "undone");
}

// The ledger lives in its file: a fresh copy of the library, which never saw the first
// one's memory, finds the pending payment, settles it once, and numbers on after it.
TEST_F(StandinTest, TheLedgerOutlivesARestart) {
  // With this setting a sale is refused while an earlier one is unsettled. The first sale runs
  // under it too and is approved, as the ledger is still empty then.
  WriteScenario("[operation 33]\nreportPending=1\n");
  {
    // The inner scope unloads this copy before the next is loaded, as a restart of the checkout
    // would, and leaves the sale unconfirmed.
    const LoadedStandin before(PGWEBSIM_LIBRARY_FULL, CopyFolder("before"));
    ASSERT_NO_FATAL_FAILURE(OpenSale(before, "1050"));
    std::vector<PW_GetData> records;
    ASSERT_EQ(before.Exec(records), PWRET_OK);
  }
  const LoadedStandin after(PGWEBSIM_LIBRARY_FULL, CopyFolder("after"));
  ASSERT_EQ(after.Init(Work()), PWRET_OK);
  EXPECT_EQ(after.Result(PWINFO_RESULTMSG), "PWRET_TRNNOTINIT") << "its memory starts afresh";
  ASSERT_EQ(after.Begin(PWOPER_SALE, {{PWINFO_TOTAMNT, "700"}}), PWRET_OK);
  std::vector<PW_GetData> records;
  // The new sale is turned away in favour of the old one, whose references arrive in the
  // PWINFO_PND items and not in the usual ones.
  ASSERT_EQ(after.Exec(records), PWRET_FROMHOSTPENDTRN);
  EXPECT_EQ(after.Result(PWINFO_PNDREQNUM), "1");
  EXPECT_EQ(after.Result(PWINFO_PNDAUTEXTREF), "000001");
  // Reads the pending references afresh on every call, so the second call also shows that they
  // outlast the settlement.
  const auto settle = [&] {
    return after.Confirm(PWCNF_CNF_MANU_AUT, after.Result(PWINFO_PNDREQNUM), after.Result(PWINFO_PNDAUTLOCREF),
                         after.Result(PWINFO_PNDAUTEXTREF), after.Result(PWINFO_PNDVIRTMERCH),
                         after.Result(PWINFO_PNDAUTHSYST));
  };
  EXPECT_EQ(settle(), PWRET_OK);
  EXPECT_EQ(settle(), PWRET_INVALIDTRN);
  EXPECT_EQ(after.Inquiry("1"), "confirmed");

  ASSERT_EQ(after.Begin(PWOPER_SALE, {{PWINFO_TOTAMNT, "700"}}), PWRET_OK);
  ASSERT_EQ(after.Exec(records), PWRET_OK) << "nothing is pending any more";
  // The sale that was turned away took no number: the next one after 1 is 2.
  EXPECT_EQ(after.Result(PWINFO_REQNUM), "2");
  // The local and external references follow the pattern for transaction 2, but the last argument
  // names another system; one mismatch is enough for a refusal.
  EXPECT_EQ(after.Confirm(PWCNF_CNF_AUTO, "2", "L000002", "000002", "1234567890", "OUTRA"), PWRET_INVALIDTRN)
      << "the references must name the transaction";
}

// The script still has four waiting steps and an OK left when the abort comes, so a PWRET_CANCEL
// at the next step can only stem from the abort.
TEST_F(StandinTest, AnAbortTurnsThePinPadsNextStepIntoACancellation) {
  WriteCardReadingScenario("DISPLAY:INSIRA O CARTAO; NOTHING*5; OK");
  const LoadedStandin library(PGWEBSIM_LIBRARY_FULL, CopyFolder("lib"));
  ASSERT_NO_FATAL_FAILURE(StartCardReading(library));
  std::string display;
  EXPECT_EQ(library.EventLoop(display), PWRET_DISPLAY);
  EXPECT_EQ(library.EventLoop(display), PWRET_NOTHING);
  // The abort itself answers PWRET_OK; the cancellation is reported by the next turn of the loop,
  // which callers must therefore keep running.
  EXPECT_EQ(PGWEB_ENTRY(library, PW_iPPAbort)(), PWRET_OK);
  EXPECT_EQ(library.EventLoop(display), PWRET_CANCEL);
  EXPECT_EQ(library.Result(PWINFO_CNCDSPMSG), "OPERACAO CANCELADA");
  EXPECT_EQ(library.EventLoop(display), PWRET_INVCALL) << "the operation has ended";
}

// A QR code request carries its code as a result item under the request's own identifier, readable
// while the request is open.
TEST_F(StandinTest, DisplaysWaitForAnEmptyAnswerAndTheQrCodeIsAnItem) {
  WriteScenario(
      "[operation 33]\n"
      "requests=qr\n"
      "[request qr]\n"
      "type=qrCode\n"
      "identifier=PWINFO_AUTHPOSQRCODE\n"
      "prompt=PAGUE COM PIX\n"
      "qrCode=00020126580014BR.GOV.BCB.PIX\n");
  const LoadedStandin library(PGWEBSIM_LIBRARY_FULL, CopyFolder("lib"));
  ASSERT_NO_FATAL_FAILURE(OpenSale(library));
  std::vector<PW_GetData> records;
  ASSERT_EQ(library.Exec(records), PWRET_MOREDATA);
  EXPECT_EQ(records[0].bTipoDeDado, PWDAT_DSPQRCODE);
  EXPECT_EQ(library.Result(PWINFO_AUTHPOSQRCODE), "00020126580014BR.GOV.BCB.PIX");
  // Nothing is typed in reply to a display; adding its identifier with no text tells the library
  // that it has been shown. Until then the request would be offered again.
  ASSERT_EQ(library.Add(PWINFO_AUTHPOSQRCODE, ""), PWRET_OK);
  EXPECT_EQ(library.Exec(records), PWRET_OK);
}

// The scenario's `userData` is either what the customer keys in or the name of a PWRET code to
// answer with. Input beyond the maximum is cut: 15 digits with a limit of 11 give 12345678901.
// Message 0 is refused even though digits are ready.
TEST_F(StandinTest, ThePinPadsOwnCaptureAnswersAsTheScenarioSays) {
  struct Case {
    const char* userData;
    PWDPIN message;
    std::string code;
    std::string answer;
  };
  const Case cases[] = {
      {"12345678901", PWDPIN_DIGITE_O_CPF, "PWRET_OK", "12345678901"},
      {"123456789012345", PWDPIN_DIGITE_O_CPF, "PWRET_OK", "12345678901"},
      {"", PWDPIN_DIGITE_O_CPF, "PWRET_TIMEOUT", ""},
      {"PWRET_INVCALL", PWDPIN_DIGITE_O_CPF, "PWRET_INVCALL", ""},
      {"PWRET_PPS_CANCEL2", PWDPIN_DIGITE_O_CPF, "PWRET_PPS_CANCEL2", ""},
      {"12345678901", 0, "PWRET_INVPARAM", ""},
  };
  const LoadedStandin library(PGWEBSIM_LIBRARY_FULL, CopyFolder("lib"));
  ASSERT_EQ(library.Init(Work()), PWRET_OK);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.userData) + " " + std::to_string(c.message));
    // Rewritten after PW_iInit and between calls to the same library, so the scenario has to be
    // read anew for each capture.
    WriteScenario(std::string("[library]\nuserData=") + c.userData + "\n");
    // Cleared on every pass, so a refused capture is seen to leave no text from the row before.
    char answer[51] = {};
    EXPECT_EQ(tef::PwRetName(PGWEB_ENTRY(library, PW_iPPGetUserData)(c.message, 11, 11, 30, answer)), c.code);
    EXPECT_EQ(std::string(answer), c.answer);
  }
  EXPECT_TRUE(Contains(CallLog(), "PW_iPPGetUserData(PWDPIN_DIGITE_O_CPF, 11, 11, 30) -> PWRET_OK\n")) << CallLog();
}

// Covers the settings that belong to the library as a whole and not to one operation.
TEST_F(StandinTest, LibraryKnobsOfTheScenario) {
  WriteScenario(
      "[library]\n"
      "version=0004.0000.0081.0000\n"
      "idleTime=260101120000\n"
      "notInstalled=1\n");
  const LoadedStandin library(PGWEBSIM_LIBRARY_FULL, CopyFolder("lib"));
  ASSERT_EQ(library.Init(Work()), PWRET_OK);
  EXPECT_EQ(PGWEB_ENTRY(library, PW_iNewTransac)(PWOPER_SALE), PWRET_NOTINST);
  ASSERT_EQ(library.Begin(PWOPER_INSTALL), PWRET_OK) << "only the installation runs";
  std::vector<PW_GetData> records;
  EXPECT_EQ(library.Exec(records), PWRET_OK);

  // The same file without `notInstalled`; the library is not initialised again, so the change is
  // picked up when the next transaction opens.
  WriteScenario(
      "[library]\n"
      "version=0004.0000.0081.0000\n"
      "idleTime=260101120000\n");
  ASSERT_EQ(library.Begin(PWOPER_VERSION), PWRET_OK);
  ASSERT_EQ(library.Exec(records), PWRET_OK);
  // The version operation returns its answer as the result message.
  EXPECT_EQ(library.Result(PWINFO_RESULTMSG), "0004.0000.0081.0000");
  EXPECT_EQ(library.Result(PWINFO_IDLEPROCTIME), "260101120000");
  EXPECT_EQ(library.Inquiry("2"), "PWRET_NODATA") << "asking the version moves no money";
}

// The sale lists a request that has no section of its own. Initialisation still succeeds; the
// mistake shows when the operation's script is needed, at PW_iNewTransac, and the log names the
// absent section.
TEST_F(StandinTest, AScenarioItCannotFollowIsAnInternalError) {
  WriteScenario("[operation 33]\nrequests=nenhum\n");
  const LoadedStandin library(PGWEBSIM_LIBRARY_FULL, CopyFolder("lib"));
  ASSERT_EQ(library.Init(Work()), PWRET_OK);
  EXPECT_EQ(PGWEB_ENTRY(library, PW_iNewTransac)(PWOPER_SALE), PWRET_INTERNALERR);
  EXPECT_TRUE(Contains(CallLog(), "PW_iNewTransac(PWOPER_SALE) -> PWRET_INTERNALERR (seção [request nenhum] ausente)"))
      << CallLog();
}

}  // namespace
}  // namespace pgwebsim_test
