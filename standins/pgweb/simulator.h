#pragma once
// The simulated PayGo Web library behind the exported entry points: one host, one PIN pad,
// one transaction at a time, driven by the scenario (scenario.h) and keeping its ledger in
// a file (ledger.h). Texts are UTF-8 here; the entry points convert at the boundary.
//
// The refusals follow the library's calling order: nothing works before PW_iInit
// (PWRET_DLLNOTINIT); PW_iInit again in the same folder answers PWRET_INVCALL (in another
// folder it starts afresh, as a new installation would); parameters and data requests need
// an open transaction (PWRET_TRNNOTINIT), results need one to have started; a PIN-pad
// operation needs a data request of its type at the given index (PWRET_INVPARAM).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "standins/pgweb/host_results.h"
#include "standins/pgweb/scenario.h"
#include "tef/pgweb_api.h"

namespace pgwebsim {

enum class PinPadOperation {
  kGetCard,
  kGetPin,
  kGetPinBlock,
  kGetData,
  kGoOnChip,
  kFinishChip,
  kConfirmData,
  kGenericCommand,
  kDataConfirmation,
  kTestKey,
  kRemoveCard,
};

// The references a confirmation names.
struct References {
  std::string reqNum;
  std::string locRef;
  std::string extRef;
  std::string virtMerch;
  std::string authSyst;
};

class Simulator {
 public:
  PWRET Init(const std::string& workDir);
  // `capacity` is the caller's buffer in bytes; the value must fit in Windows-1252 with its NUL.
  PWRET GetResult(PWINFO info, std::size_t capacity, std::string& value) const;
  PWRET NewTransac(PWOPER operation);
  PWRET AddParam(PWINFO info, const std::string& value);
  PWRET ExecTransac(std::size_t capacity, std::vector<PW_GetData>& records);
  PWRET Confirmation(PWCNF status, const References& references);
  PWRET IdleProc() const;
  // `index` is the data request's position in the last answer; none for the card removal.
  PWRET StartPinPad(PinPadOperation operation, std::optional<std::size_t> index);
  PWRET EventLoop(std::size_t capacity, std::string& display);
  PWRET Abort();
  // The PIN pad raises no events of its own: PWRET_INVCALL once initialised.
  PWRET WaitEvent() const;
  PWRET Display() const;
  PWRET GetUserData(PWDPIN message, int minLength, int maxLength, std::string& answer) const;
  PWRET TransactionInquiry(const std::string& reqNum, std::size_t capacity, std::string& status) const;
  PWRET WaitConfirmation() const;
  PWRET Operations(std::size_t capacity, std::vector<PW_OperationsEx>& operations) const;

  // One line of the call log, "pgwebsim-calls.log" in the working folder (once known).
  void Log(const std::string& line) const;

 private:
  struct Transaction {
    PWOPER operation = PWOPER_NULL;
    OperationScript script;
    Items params;
    bool started = false;
    int busyLeft = 0;
    std::size_t nextStep = 0;
    int asked = 0;
    std::vector<const Request*> offered;  // the records of the last PWRET_MOREDATA
    std::vector<bool> doneOnPinPad;       // per offered record
    std::optional<CardData> card;
  };
  struct PinPadRun {
    PinPadOperation operation;
    std::size_t record;
    std::vector<PinPadEvent> events;
    std::size_t next = 0;
  };

  bool Installed() const;
  PWRET Start(Transaction& transaction);
  PWRET Offer(std::vector<const Request*> records, std::size_t capacity, std::vector<PW_GetData>& out);
  bool Answered(const Transaction& transaction, std::size_t index) const;
  PWRET Conclude();
  PWRET Finish(PWRET code, Items items);
  LedgerEntry Record(LedgerEntry::Status status) const;
  static std::optional<CardData> CardOf(const Transaction& transaction);
  void NoteCancellation();

  bool initialised_ = false;
  std::string workDir_;
  LibraryKnobs knobs_;
  std::optional<PWOPER> lastOperation_;
  std::optional<Transaction> transaction_;
  bool resultsAvailable_ = false;
  Items results_;
  std::optional<PinPadRun> pinPad_;
  bool abortRequested_ = false;
};

}  // namespace pgwebsim
