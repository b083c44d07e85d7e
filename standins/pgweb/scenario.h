#pragma once
// The scenario of the simulated host and PIN pad: an INI file, "$PGWEBSIM_SCENARIO" when
// that variable is set, else "pgwebsim.ini" in the library's working folder. It is read
// when the library is initialised, at the start of every transaction and by the PIN pad's
// own data capture, so a test may change it between calls. A missing file is an empty
// scenario: every operation is approved at once.
//
//   [library]
//   version=0004.0000.0082.0003    answer of PWOPER_VERSION (item PWINFO_RESULTMSG)
//   notInstalled=1                 every call that needs an installed library: PWRET_NOTINST
//   writeError=1                   PW_iInit: PWRET_WRITERR
//   pinPadError=1                  every PIN-pad call: PWRET_PPCOMERR
//   idleTime=YYMMDDhhmmss          item PWINFO_IDLEPROCTIME after every transaction
//   userData=12345678901           PW_iPPGetUserData: these digits, or a PWRET name
//                                  (PWRET_TIMEOUT, PWRET_CANCEL, PWRET_INVCALL...);
//                                  without it the PIN pad times out
//
//   [operation 33]                 one section per PWOPER code, in decimal
//   busy=2                         PWRET_NOTHING answers before the first request
//   mandatory=37, PWINFO_CURRENCY  items that must have been added, besides the
//                                  application's (21, 22, 23) and its capabilities (36)
//   requests=menu, typed, card+pin data requests, one step after the other; "+" puts
//                                  several records in one answer
//   reportPending=1                while the ledger holds a transaction awaiting
//                                  confirmation, the transaction ends at once with
//                                  PWRET_FROMHOSTPENDTRN naming it (items 32517-32521)
//   outcome=approve                approve, decline, timeout, cancel, connectionLost
//                                  (the host approved, then the answer was lost),
//                                  cancelAfterApproval (the host approved, then the
//                                  customer cancelled on the PIN pad: PWRET_CANCEL with
//                                  the approval awaiting its undo)
//   declineCode=PWRET_FROMHOST     the code of a decline
//   resultMessage=...              item PWINFO_RESULTMSG
//   cancelMessage=...              item PWINFO_CNCDSPMSG; cancelPinPadMessage: PWINFO_CNCPPMSG
//   processMessage=...             item PWINFO_PROCESSMSG, readable from the start
//   confirm=1                      the approval awaits confirmation (PWINFO_CNFREQ); by
//                                  default for sales, voids, prepaid, pre-authorisations
//                                  and bill payments
//   network=CIELO                  item PWINFO_AUTHSYST when the checkout gave none
//   merchant=1234567890            item PWINFO_VIRTMERCH
//   receiptMode=3                  item PWINFO_RCPTPRN
//   item.75=VISA                   any result item, by code or name, set last; in the
//                                  receipts (82 to 85) "|" separates the lines
//
//   [request card]                 one section per data request named in "requests"
//   type=card                      menu, typed, card, pinPadData, pin, chipOffline,
//                                  chipOnline, pinPadConfirm, barcode, removeCard,
//                                  genericCommand, dataConfirmation, userAuth, checkout,
//                                  testKey, qrCode, or a PWDAT number
//   identifier=PWINFO_TOTAMNT      the item the answer goes to, by code or name
//   prompt, mask, options, values (separated by "|"), initial, shortcuts, entryTypes,
//   minLength, maxLength, minValue, maxValue, hidden, validation, acceptEmpty,
//   initialValue, validationMessage, confirmationMessage, tooBigMessage, tooSmallMessage,
//   askExpiry, cardEntry, captures, previousMessage, barcodeEntry, omitAlert, startLeft,
//   notifyCancel, alignRight       the fields of the record
//   menuCount=255                  bNumOpcoesMenu as given, whatever the options
//   unterminated=1                 every text of the record filled to its full width,
//                                  without a terminating NUL
//   events=DISPLAY:INSIRA O CARTAO; NOTHING*2; OK
//                                  what the PIN pad does once its operation starts: texts
//                                  ("|" separates lines), busy answers, then OK, CANCEL,
//                                  TIMEOUT, FALLBACK or PPCOMERR (OK when the list ends)
//   cardNumber, expiry, holder     the card the PIN pad reads
//   qrCode=...                     item PWINFO_AUTHPOSQRCODE shown by a qrCode request
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tef/pgweb_api.h"

namespace pgwebsim {

// A scenario that cannot be followed; the call that met it answers PWRET_INTERNALERR.
class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct LibraryKnobs {
  std::string version = "0004.0000.0082.0003";
  bool notInstalled = false;
  bool writeError = false;
  bool pinPadError = false;
  std::string idleTime;
  std::string userData;
};

struct PinPadEvent {
  enum class Kind { kDisplay, kNothing, kEnd };
  Kind kind = Kind::kEnd;
  std::string text;      // kDisplay
  PWRET end = PWRET_OK;  // kEnd
};

struct Request {
  std::string name;
  PW_GetData record{};  // texts in Windows-1252, as the checkout receives them
  std::vector<PinPadEvent> events;
  std::string cardNumber = "4111111111111111";
  std::string expiry = "1230";
  std::string holder = "CLIENTE DE TESTE";
  std::string qrCode;
};

enum class Outcome { kApprove, kDecline, kTimeout, kCancel, kConnectionLost, kCancelAfterApproval };

struct OperationScript {
  int busy = 0;
  std::vector<PWINFO> mandatory;
  std::vector<std::vector<Request>> steps;
  bool reportPending = false;
  Outcome outcome = Outcome::kApprove;
  PWRET declineCode = PWRET_FROMHOST;
  std::string resultMessage;
  std::string cancelMessage = "OPERACAO CANCELADA";
  std::string cancelPinPadMessage = "CANCELADA";
  std::string processMessage;
  bool confirm = false;
  std::string network = "DEMO";
  std::string merchant = "1234567890";
  std::string receiptMode = "3";
  std::map<PWINFO, std::string> items;
};

std::string ScenarioPath(const std::string& workDir);
LibraryKnobs ReadLibraryKnobs(const std::string& workDir);
OperationScript ReadOperationScript(const std::string& workDir, PWOPER operation);

// A PWRET or PWINFO given by name or by number; throws ScenarioError.
PWRET ReturnCodeFromText(const std::string& text);
PWINFO InfoFromText(const std::string& text);

}  // namespace pgwebsim
