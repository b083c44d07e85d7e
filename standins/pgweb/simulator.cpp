/*
 * Plays the host and the PIN pad of a payment library from a scenario, so that a checkout can run
 * whole transactions against it. Init fixes the working folder, NewTransac loads an operation's
 * script, AddParam collects items, and repeated ExecTransac calls hand out data requests step by
 * step until the transaction ends through Finish. Between those calls StartPinPad and EventLoop
 * work off the PIN-pad requests and mark them done. Results outlive the transaction and stay
 * readable through GetResult until the next NewTransac. Approvals go to a ledger tied to the
 * working folder, where Confirmation later settles them by their references.
 */
#include "standins/pgweb/simulator.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "standins/pgweb/ledger.h"
#include "tef/pgweb_codes.h"
#include "util/cp1252.h"
#include "util/files.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace pgwebsim {
namespace {

// Data requests re-offered this many times without an answer end the transaction.
constexpr int kMostAsks = 3;
// Start puts these ahead of the scenario's own mandatory items, so a missing one of these is the
// first to be reported.
constexpr PWINFO kApplicationItems[] = {PWINFO_AUTNAME, PWINFO_AUTVER, PWINFO_AUTDEV, PWINFO_AUTCAP};

// Empty text does not count as digits, so an empty amount or request number is refused by the
// callers as well.
bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Measures the text as the caller will receive it, in Windows-1252, and the strict comparison
// leaves one byte for the terminating NUL. "NÃO" takes 4 bytes in UTF-8 but 3 in Windows-1252, so
// it fits a capacity of 4 and not one of 3.
bool FitsIn(const std::string& utf8, std::size_t capacity) { return util::Utf8ToCp1252(utf8).size() < capacity; }

// The data-request type each PIN-pad operation works on.
PWDAT TypeOf(PinPadOperation operation) {
  switch (operation) {
    case PinPadOperation::kGetCard: return PWDAT_CARDINF;
    case PinPadOperation::kGetPin:
    case PinPadOperation::kGetPinBlock: return PWDAT_PPENCPIN;
    case PinPadOperation::kGetData: return PWDAT_PPENTRY;
    case PinPadOperation::kGoOnChip: return PWDAT_CARDOFF;
    case PinPadOperation::kFinishChip: return PWDAT_CARDONL;
    case PinPadOperation::kConfirmData: return PWDAT_PPCONF;
    case PinPadOperation::kGenericCommand: return PWDAT_PPGENCMD;
    case PinPadOperation::kDataConfirmation: return PWDAT_PPDATAPOSCNF;
    case PinPadOperation::kTestKey: return PWDAT_TSTKEY;
    case PinPadOperation::kRemoveCard: return PWDAT_PPREMCRD;
  }
  return 0;
}

// Requests the checkout answers with an item the library may already hold.
bool AnsweredByItem(PWDAT type) { return type == PWDAT_MENU || type == PWDAT_TYPED || type == PWDAT_USERAUTH; }

}  // namespace

// Before a successful Init there is no working folder, and the line is dropped.
void Simulator::Log(const std::string& line) const {
  if (!workDir_.empty()) util::AppendToFile(util::JoinPath(workDir_, "pgwebsim-calls.log"), line + "\n");
}

// Every check comes before the state is touched, so a refused call leaves an earlier
// initialisation as it was. Repeating the current folder is an invalid call, while another folder
// starts over from nothing.
PWRET Simulator::Init(const std::string& workDir) {
  if (workDir.empty()) return PWRET_INVPARAM;
  if (initialised_ && workDir == workDir_) return PWRET_INVCALL;
  const LibraryKnobs knobs = ReadLibraryKnobs(workDir);
  if (knobs.writeError || !util::DirectoryExists(workDir)) return PWRET_WRITERR;
  // Appending nothing tests that the log can be written. A failure here becomes a return code
  // instead of an exception on the first logged call.
  try {
    util::AppendToFile(util::JoinPath(workDir, "pgwebsim-calls.log"), "");
  } catch (const std::exception&) {
    return PWRET_WRITERR;
  }
  *this = Simulator();
  // These follow the reset above because it wipes every member; set earlier, they would be lost.
  initialised_ = true;
  workDir_ = workDir;
  knobs_ = knobs;
  return PWRET_OK;
}

// A library not yet installed takes only the installation transaction.
bool Simulator::Installed() const { return !knobs_.notInstalled || lastOperation_ == PWOPER_INSTALL; }

// Does not need a running transaction: Finish drops the transaction but keeps results_, so the
// checkout reads the outcome afterwards. An item that does not fit leaves the caller's value
// untouched, and the call can be repeated with a larger buffer.
PWRET Simulator::GetResult(PWINFO info, std::size_t capacity, std::string& value) const {
  if (!initialised_) return PWRET_DLLNOTINIT;
  if (!Installed()) return PWRET_NOTINST;
  if (!resultsAvailable_) return PWRET_TRNNOTINIT;
  const auto found = results_.find(info);
  if (found == results_.end()) return PWRET_NODATA;
  if (!FitsIn(found->second, capacity)) return PWRET_BUFOVFLW;
  value = found->second;
  return PWRET_OK;
}

// Starts afresh even when another transaction is still open, replacing it together with its
// results, its PIN-pad run and any waiting abort. The knobs are read again first, so an edited
// scenario takes effect here.
PWRET Simulator::NewTransac(PWOPER operation) {
  if (!initialised_) return PWRET_DLLNOTINIT;
  knobs_ = ReadLibraryKnobs(workDir_);
  // Tests the operation passed in and not Installed(), because lastOperation_ still names the
  // previous transaction at this point.
  if (knobs_.notInstalled && operation != PWOPER_INSTALL) return PWRET_NOTINST;
  if (!tef::PwOperHasName(operation)) return PWRET_INVPARAM;
  lastOperation_ = operation;
  // Read before transaction_ is replaced: if the scenario cannot be followed and this throws, the
  // former transaction and its results are still in place.
  OperationScript script = ReadOperationScript(workDir_, operation);
  transaction_ = Transaction();
  transaction_->operation = operation;
  // Has to be taken from the script before the next line moves it away.
  transaction_->busyLeft = script.busy;
  // The script must live inside the transaction, since the offered requests are pointers into its
  // steps. Changing those steps while the transaction runs would leave the pointers dangling.
  transaction_->script = std::move(script);
  results_.clear();
  if (!transaction_->script.processMessage.empty()) results_[PWINFO_PROCESSMSG] = transaction_->script.processMessage;
  resultsAvailable_ = true;
  pinPad_.reset();
  abortRequested_ = false;
  return PWRET_OK;
}

// Stores an item for the running transaction; adding the same item again replaces its value.
// Amounts must be plain digits, and an item that an offered menu asks for must equal one of that
// menu's values. Other items are taken as they come.
PWRET Simulator::AddParam(PWINFO info, const std::string& value) {
  if (!initialised_) return PWRET_DLLNOTINIT;
  if (!Installed()) return PWRET_NOTINST;
  if (!transaction_) return PWRET_TRNNOTINIT;
  if (!tef::PwInfoHasName(info)) return PWRET_INVPARAM;
  if ((info == PWINFO_TOTAMNT || info == PWINFO_TRNORIGAMNT) && !AllDigits(value)) return PWRET_INVPARAM;
  for (const Request* request : transaction_->offered) {
    const PW_GetData& record = request->record;
    if (record.bTipoDeDado != PWDAT_MENU || record.wIdentificador != info) continue;
    // The record holds Windows-1252 text, so the answer is converted before comparing; otherwise
    // an accented option would not match.
    const std::string bytes = util::Utf8ToCp1252(value);
    // A scenario may give more options, or longer values, than the record holds.
    const auto last = record.vszValorMenu + std::min<std::size_t>(record.bNumOpcoesMenu, PGWEB_MENU_OPTIONS);
    const auto offered = [&](const char(&option)[PGWEB_MENU_VALUE_SIZE]) {
      // An option may fill its whole field without a NUL, so the length is bounded by the field
      // size. Reading it as an ordinary C string could run into the next option.
      return bytes == std::string_view(option, strnlen(option, PGWEB_MENU_VALUE_SIZE));
    };
    if (std::find_if(record.vszValorMenu, last, offered) == last) return PWRET_INVPARAM;
  }
  transaction_->params[info] = value;
  return PWRET_OK;
}

// Each call moves the transaction on by one answer: start checks, then busy answers, then requests
// still open, then the next step, then the outcome. PWRET_MOREDATA comes with records to answer
// before calling again.
PWRET Simulator::ExecTransac(std::size_t capacity, std::vector<PW_GetData>& records) {
  if (!initialised_) return PWRET_DLLNOTINIT;
  if (!Installed()) return PWRET_NOTINST;
  if (!transaction_) return PWRET_TRNNOTINIT;
  Transaction& transaction = *transaction_;
  if (!transaction.started) {
    // Any code other than PWRET_OK means Finish has already destroyed the transaction, so the
    // reference above is dead and the method has to return at once.
    if (const PWRET refused = Start(transaction); refused != PWRET_OK) return refused;
  }
  if (transaction.busyLeft > 0) {
    --transaction.busyLeft;
    return PWRET_NOTHING;
  }
  std::vector<const Request*> unanswered;
  // Only what is still open is offered again. If a step asked for card and PIN and the card has
  // been read, the next call returns the PIN request alone.
  for (std::size_t i = 0; i < transaction.offered.size(); ++i) {
    if (!Answered(transaction, i)) unanswered.push_back(transaction.offered[i]);
  }
  if (!unanswered.empty()) {
    // The first offer of a step is not counted. With a limit of 3, a step left unanswered is
    // offered once and then again three times, and the call after that ends the transaction.
    // Answering part of a step does not reset the count; completing it does.
    if (++transaction.asked > kMostAsks) return Finish(PWRET_NOMANDATORY, {{PWINFO_RESULTMSG, "DADOS NAO INFORMADOS"}});
    return Offer(std::move(unanswered), capacity, records);
  }
  transaction.asked = 0;
  const std::vector<std::vector<Request>>& steps = transaction.script.steps;
  while (transaction.nextStep < steps.size()) {
    std::vector<const Request*> step;
    for (const Request& request : steps[transaction.nextStep]) {
      // An item added in advance spares the checkout the question. With "menu, typed, card+pin"
      // and the menu's item already given, the first request offered is the typed one. Steps left
      // empty this way are passed over within the same call.
      const bool given =
          AnsweredByItem(request.record.bTipoDeDado) && transaction.params.contains(request.record.wIdentificador);
      if (!given) step.push_back(&request);
    }
    ++transaction.nextStep;
    if (!step.empty()) return Offer(std::move(step), capacity, records);
  }
  return Conclude();
}

// The first call checks what every transaction needs, then whether the host holds a
// transaction that awaits confirmation.
PWRET Simulator::Start(Transaction& transaction) {
  // Set before the checks so that they run once per transaction; the busy answers that follow must
  // not repeat them.
  transaction.started = true;
  std::vector<PWINFO> mandatory(std::begin(kApplicationItems), std::end(kApplicationItems));
  mandatory.insert(mandatory.end(), transaction.script.mandatory.begin(), transaction.script.mandatory.end());
  for (PWINFO info : mandatory) {
    if (!transaction.params.contains(info))
      return Finish(PWRET_NOMANDATORY, {{PWINFO_RESULTMSG, "FALTA " + tef::PwInfoName(info)}});
  }
  if (transaction.script.reportPending) {
    // Reports the first awaiting entry in ledger order and stops there. Further ones come up in
    // later transactions, once this one has been confirmed or undone.
    for (const LedgerEntry& entry : Ledger(workDir_).Entries()) {
      if (entry.status != LedgerEntry::Status::kAwaiting) continue;
      Items items = PendingItems(entry);
      items[PWINFO_RESULTMSG] = "EXISTE TRANSACAO PENDENTE";
      return Finish(PWRET_FROMHOSTPENDTRN, std::move(items));
    }
  }
  return PWRET_OK;
}

// Makes the given requests the current ones and copies their records out. The capacity is checked
// before anything changes, so after PWRET_BUFOVFLW the previously offered requests are still the
// current ones.
PWRET Simulator::Offer(std::vector<const Request*> requests, std::size_t capacity, std::vector<PW_GetData>& out) {
  if (requests.size() > capacity) return PWRET_BUFOVFLW;
  Transaction& transaction = *transaction_;
  transaction.offered = std::move(requests);
  // Runs parallel to offered, one flag per request. Clearing them loses nothing, because a
  // repeated offer contains just the requests that were not yet done.
  transaction.doneOnPinPad.assign(transaction.offered.size(), false);
  out.clear();
  for (const Request* request : transaction.offered) {
    out.push_back(request->record);
    // The code itself travels as a result item, so it has to be readable as soon as the request is
    // handed out.
    if (request->record.bTipoDeDado == PWDAT_DSPQRCODE) results_[PWINFO_AUTHPOSQRCODE] = request->qrCode;
  }
  return PWRET_MOREDATA;
}

// Decides by request type where an answer may come from: an added item, the PIN pad, or either one
// for a card, whose number may also be typed. Checkout displays and QR codes count as answered
// once their item is present, but unlike menus and typed data they are still offered once if it
// was given beforehand.
bool Simulator::Answered(const Transaction& transaction, std::size_t index) const {
  const PW_GetData& record = transaction.offered[index]->record;
  switch (record.bTipoDeDado) {
    case PWDAT_MENU:
    case PWDAT_TYPED:
    case PWDAT_USERAUTH:
    case PWDAT_DSPCHECKOUT:
    case PWDAT_DSPQRCODE: return transaction.params.contains(record.wIdentificador);
    case PWDAT_BARCODE: return transaction.params.contains(PWINFO_BARCODE);
    case PWDAT_CARDINF: return transaction.doneOnPinPad[index] || transaction.params.contains(PWINFO_CARDFULLPAN);
    default: return transaction.doneOnPinPad[index];
  }
}

// The card the PIN pad read, else the one the operator typed.
std::optional<CardData> Simulator::CardOf(const Transaction& transaction) {
  // With neither a card read nor a number typed this returns an empty optional, as for an
  // operation that asked for no card.
  if (transaction.card || !transaction.params.contains(PWINFO_CARDFULLPAN)) return transaction.card;
  const auto expiry = transaction.params.find(PWINFO_CARDEXPDATE);
  // The last field is true for a typed card; EventLoop passes false for one read by the PIN pad. A
  // typed card has no holder, and its expiry is empty if none was given.
  return CardData{transaction.params.at(PWINFO_CARDFULLPAN),
                  expiry == transaction.params.end() ? std::string() : expiry->second, std::string(), true};
}

// Writes the running transaction to the ledger and returns the entry with its references filled
// in. It reads transaction_, so it must be called before Finish.
LedgerEntry Simulator::Record(LedgerEntry::Status status) const {
  const Transaction& transaction = *transaction_;
  LedgerEntry entry;
  entry.status = status;
  entry.operation = tef::PwOperName(transaction.operation);
  const auto param = [&](PWINFO info) {
    const auto found = transaction.params.find(info);
    return found == transaction.params.end() ? std::string() : found->second;
  };
  entry.amount = param(PWINFO_TOTAMNT);
  // The checkout's choice of network wins over the scenario's, and an empty item counts as no
  // choice. Confirmation later compares against the value stored here.
  entry.authSyst = param(PWINFO_AUTHSYST).empty() ? transaction.script.network : param(PWINFO_AUTHSYST);
  entry.virtMerch = transaction.script.merchant;
  entry.fiscalRef = param(PWINFO_FISCALREF);
  // Written twice because the other references derive from the request number in the entry that
  // Add returns. Request 42 gives extRef "000042" and locRef "L000042", which the update then
  // stores.
  entry = Ledger(workDir_).Add(entry);
  entry.extRef = util::PreencherAEsquerda(std::to_string(entry.reqNum), 6, '0');
  entry.locRef = "L" + entry.extRef;
  Ledger(workDir_).Update(entry);
  return entry;
}

// The host's answer once every data request is answered.
PWRET Simulator::Conclude() {
  const Transaction& transaction = *transaction_;
  const OperationScript& script = transaction.script;
  const std::string message = script.resultMessage;
  switch (script.outcome) {
    case Outcome::kApprove: {
      // A version query answers with text alone: nothing is written to the ledger and nothing
      // needs confirming.
      if (transaction.operation == PWOPER_VERSION)
        return Finish(PWRET_OK, {{PWINFO_RESULTMSG, knobs_.version}, {PWINFO_CNFREQ, "0"}});
      const LedgerEntry entry =
          Record(script.confirm ? LedgerEntry::Status::kAwaiting : LedgerEntry::Status::kApproved);
      return Finish(PWRET_OK, ApprovalItems(script, transaction.params, CardOf(transaction), entry, util::Now()));
    }
    case Outcome::kDecline:
      return Finish(script.declineCode,
                    {{PWINFO_RESULTMSG, message.empty() ? "TRANSACAO NEGADA" : message}, {PWINFO_CNFREQ, "0"}});
    case Outcome::kTimeout:
    case Outcome::kCancel: {
      const bool timeout = script.outcome == Outcome::kTimeout;
      const std::string fallback = timeout ? "TEMPO ESGOTADO" : "OPERACAO CANCELADA";
      return Finish(timeout ? PWRET_TIMEOUT : PWRET_CANCEL, {{PWINFO_RESULTMSG, message.empty() ? fallback : message},
                                                             {PWINFO_CNCDSPMSG, script.cancelMessage},
                                                             {PWINFO_CNCPPMSG, script.cancelPinPadMessage},
                                                             {PWINFO_CNFREQ, "0"}});
    }
    // The caller sees a failure, yet the ledger holds an approval awaiting confirmation whatever
    // the script's confirm says. The reference items let the checkout settle it through
    // Confirmation.
    case Outcome::kConnectionLost: {
      Items items = ReferenceItems(Record(LedgerEntry::Status::kAwaiting));
      items[PWINFO_CNFREQ] = "1";
      items[PWINFO_RESULTMSG] = message.empty() ? "FALHA DE COMUNICACAO COM O HOST" : message;
      return Finish(PWRET_HOSTCONNLOST, std::move(items));
    }
    // Differs from a plain cancel in leaving an awaiting ledger entry and PWINFO_CNFREQ set to
    // "1", so the same PWRET_CANCEL here obliges the checkout to undo the approval.
    case Outcome::kCancelAfterApproval: {
      Items items = ReferenceItems(Record(LedgerEntry::Status::kAwaiting));
      items[PWINFO_CNFREQ] = "1";
      items[PWINFO_RESULTMSG] = message.empty() ? "OPERACAO CANCELADA" : message;
      items[PWINFO_CNCDSPMSG] = script.cancelMessage;
      items[PWINFO_CNCPPMSG] = script.cancelPinPadMessage;
      return Finish(PWRET_CANCEL, std::move(items));
    }
  }
  return PWRET_INTERNALERR;
}

// The single way a transaction ends. Scenario items are applied over those of the outcome, and the
// idle time after both, so it wins for its own code. The items are merged into results_, so
// earlier ones such as the process message or a QR code remain unless overwritten.
PWRET Simulator::Finish(PWRET code, Items items) {
  ApplyScenarioItems(transaction_->script, items);
  if (!knobs_.idleTime.empty()) items[PWINFO_IDLEPROCTIME] = knobs_.idleTime;
  for (auto& [info, value] : items) results_[info] = std::move(value);
  // Comes last because the script is still needed above. References into the transaction held by
  // callers are invalid from here on.
  transaction_.reset();
  pinPad_.reset();
  return code;
}

// Settles a ledger entry and needs no running transaction, so it also works after a new Init on
// the same folder. All five references must match the entry, ignoring surrounding blanks, and it
// must still be awaiting: settling it a second time gives PWRET_INVALIDTRN.
PWRET Simulator::Confirmation(PWCNF status, const References& references) {
  if (!initialised_) return PWRET_DLLNOTINIT;
  if (!Installed()) return PWRET_NOTINST;
  if (!tef::PwCnfHasName(status)) return PWRET_INVPARAM;
  const std::string reqNum = util::Trim(references.reqNum);
  if (!AllDigits(reqNum)) return PWRET_INVALIDTRN;
  Ledger ledger(workDir_);
  std::optional<LedgerEntry> entry = ledger.Find(std::stol(reqNum));
  if (!entry || entry->status != LedgerEntry::Status::kAwaiting) return PWRET_INVALIDTRN;
  if (util::Trim(references.locRef) != entry->locRef || util::Trim(references.extRef) != entry->extRef ||
      util::Trim(references.virtMerch) != entry->virtMerch || util::Trim(references.authSyst) != entry->authSyst)
    return PWRET_INVALIDTRN;
  // Just these two codes confirm. Every other known code undoes the transaction, so a newly added
  // confirming code has to be listed here.
  const bool confirms = status == PWCNF_CNF_AUTO || status == PWCNF_CNF_MANU_AUT;
  entry->status = confirms ? LedgerEntry::Status::kConfirmed : LedgerEntry::Status::kUndone;
  entry->confirmation = tef::PwCnfName(status);
  ledger.Update(*entry);
  return PWRET_OK;
}

PWRET Simulator::IdleProc() const { return initialised_ ? PWRET_OK : PWRET_DLLNOTINIT; }

// Prepares a run over one offered request; the events themselves are played by EventLoop. Without
// an index the first offered request of the matching type is used. With one, its type must still
// fit the operation, so a PIN cannot be captured on a card request.
PWRET Simulator::StartPinPad(PinPadOperation operation, std::optional<std::size_t> index) {
  if (!initialised_) return PWRET_DLLNOTINIT;
  if (knobs_.pinPadError) return PWRET_PPCOMERR;
  if (!transaction_) return PWRET_INVPARAM;
  const std::vector<const Request*>& offered = transaction_->offered;
  const PWDAT type = TypeOf(operation);
  if (!index) {
    const auto found = std::find_if(offered.begin(), offered.end(),
                                    [&](const Request* request) { return request->record.bTipoDeDado == type; });
    if (found != offered.end()) index = static_cast<std::size_t>(found - offered.begin());
  }
  if (!index || *index >= offered.size() || offered[*index]->record.bTipoDeDado != type) return PWRET_INVPARAM;
  // The events are copied, so starting the operation again on the same request plays them from the
  // beginning.
  pinPad_ = PinPadRun{operation, *index, offered[*index]->events};
  return PWRET_OK;
}

// Plays one event per call. "DISPLAY:INSIRA O CARTAO; NOTHING*2; OK" gives PWRET_DISPLAY,
// PWRET_NOTHING twice and then PWRET_OK, which closes the run; a further call is then
// PWRET_INVCALL.
PWRET Simulator::EventLoop(std::size_t capacity, std::string& display) {
  if (!initialised_) return PWRET_DLLNOTINIT;
  if (knobs_.pinPadError) return PWRET_PPCOMERR;
  if (!pinPad_) return PWRET_INVCALL;
  PinPadRun& run = *pinPad_;
  // A default event is an end with PWRET_OK, so a list that runs out, or is empty, finishes
  // successfully.
  PinPadEvent event;
  // An abort goes ahead of the next scripted event and is used up here, so it cancels one run.
  if (abortRequested_) {
    abortRequested_ = false;
    event.end = PWRET_CANCEL;
  } else if (run.next < run.events.size()) {
    event = run.events[run.next];
  }
  // Checked before the position advances, so the same text is offered again to a caller that
  // returns with a larger buffer.
  if (event.kind == PinPadEvent::Kind::kDisplay && !FitsIn(event.text, capacity)) return PWRET_BUFOVFLW;
  ++run.next;
  switch (event.kind) {
    case PinPadEvent::Kind::kDisplay: display = event.text; return PWRET_DISPLAY;
    case PinPadEvent::Kind::kNothing: return PWRET_NOTHING;
    case PinPadEvent::Kind::kEnd: break;
  }
  if (event.end == PWRET_CANCEL || event.end == PWRET_TIMEOUT) NoteCancellation();
  // Success alone marks the request as done. After a cancel, timeout or fallback it stays open,
  // and the next ExecTransac offers it again and counts that towards the limit.
  if (event.end == PWRET_OK && transaction_) {
    transaction_->doneOnPinPad[run.record] = true;
    if (run.operation == PinPadOperation::kGetCard) {
      const Request& request = *transaction_->offered[run.record];
      transaction_->card = CardData{request.cardNumber, request.expiry, request.holder, false};
    }
  }
  pinPad_.reset();
  return event.end;
}

PWRET Simulator::WaitEvent() const { return initialised_ ? PWRET_INVCALL : PWRET_DLLNOTINIT; }

// Only leaves a note: the run itself ends at the next EventLoop call, which answers PWRET_CANCEL.
// The cancellation texts are readable at once if a transaction is running.
PWRET Simulator::Abort() {
  if (!initialised_) return PWRET_DLLNOTINIT;
  if (knobs_.pinPadError) return PWRET_PPCOMERR;
  abortRequested_ = true;
  NoteCancellation();
  return PWRET_OK;
}

// The texts a cancellation on the PIN pad leaves for the checkout's screen and the PIN pad's.
void Simulator::NoteCancellation() {
  if (!transaction_) return;
  results_[PWINFO_CNCDSPMSG] = transaction_->script.cancelMessage;
  results_[PWINFO_CNCPPMSG] = transaction_->script.cancelPinPadMessage;
}

PWRET Simulator::Display() const {
  if (!initialised_) return PWRET_DLLNOTINIT;
  return knobs_.pinPadError ? PWRET_PPCOMERR : PWRET_OK;
}

// Captures data outside any transaction. It reads the knobs afresh instead of using knobs_, so a
// test can change the answer between two captures without starting a transaction.
PWRET Simulator::GetUserData(PWDPIN message, int minLength, int maxLength, std::string& answer) const {
  if (!initialised_) return PWRET_DLLNOTINIT;
  const LibraryKnobs knobs = ReadLibraryKnobs(workDir_);
  if (knobs.notInstalled) return PWRET_NOTINST;
  if (knobs.pinPadError) return PWRET_PPCOMERR;
  if (message < PWDPIN_DIGITE_O_DDD || message > PWDPIN_REDIGITE_O_CNPJ || minLength > maxLength || maxLength == 0)
    return PWRET_INVPARAM;
  if (knobs.userData.empty()) return PWRET_TIMEOUT;
  // Text that is not all digits is taken as the name of the code to return, such as PWRET_CANCEL;
  // an unknown name throws ScenarioError.
  if (!AllDigits(knobs.userData)) return ReturnCodeFromText(knobs.userData);
  // Cut to the longest answer asked for: with userData 12345678901 and a maxLength of 4 the answer
  // is "1234".
  answer = knobs.userData.substr(0, static_cast<std::size_t>(maxLength));
  return PWRET_OK;
}

PWRET Simulator::TransactionInquiry(const std::string& reqNum, std::size_t capacity, std::string& status) const {
  if (!initialised_) return PWRET_DLLNOTINIT;
  const std::string number = util::Trim(reqNum);
  // The digit test keeps text that is not a number away from std::stol, which would throw; such a
  // request simply finds no entry.
  const std::optional<LedgerEntry> entry = AllDigits(number) ? Ledger(workDir_).Find(std::stol(number)) : std::nullopt;
  if (!entry) return PWRET_NODATA;
  status = Ledger::StatusName(entry->status);
  return FitsIn(status, capacity) ? PWRET_OK : PWRET_BUFOVFLW;
}

// Answers PWRET_NOTHING as long as any ledger entry awaits confirmation, so a caller can poll
// until everything is settled. An empty ledger gives PWRET_OK.
PWRET Simulator::WaitConfirmation() const {
  if (!initialised_) return PWRET_DLLNOTINIT;
  for (const LedgerEntry& entry : Ledger(workDir_).Entries()) {
    if (entry.status == LedgerEntry::Status::kAwaiting) return PWRET_NOTHING;
  }
  return PWRET_OK;
}

// Lists a fixed set of operations, independent of the scenario. A smaller capacity shortens the
// list and still gives PWRET_OK.
PWRET Simulator::Operations(std::size_t capacity, std::vector<PW_OperationsEx>& operations) const {
  if (!initialised_) return PWRET_DLLNOTINIT;
  struct Offered {
    PWOPER operation;
    const char* name;
  };
  constexpr Offered kOffered[] = {{PWOPER_SALE, "VENDA"},
                                  {PWOPER_SALEVOID, "CANCELAMENTO"},
                                  {PWOPER_ADMIN, "ADMINISTRATIVO"},
                                  {PWOPER_REPRINT, "REIMPRESSAO"},
                                  {PWOPER_VERSION, "VERSAO"}};
  operations.clear();
  for (const Offered& offered : kOffered) {
    if (operations.size() == capacity) break;
    PW_OperationsEx operation{};
    operation.bOperType = offered.operation;
    // std::string::copy writes no terminating NUL. The zeroed structure and the limit of one less
    // than the field size supply it.
    std::string(offered.name).copy(operation.szOperName, PGWEB_OPERATION_TEXT_SIZE - 1);
    std::string("DEMO").copy(operation.szAuthSyst, PGWEB_OPERATION_TEXT_SIZE - 1);
    operations.push_back(operation);
  }
  return PWRET_OK;
}

}  // namespace pgwebsim
