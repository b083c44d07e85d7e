#pragma once
// The simulated host's ledger: every approval, and what became of it. It lives in a file
// ("pgwebsim-ledger.txt" in the library's working folder) that every call reads and writes
// whole, so it survives a restart of the checkout as a host would, whatever stays in the
// memory of a library that was unloaded and loaded again.
//
// One line per transaction, fields separated by "|": request number, status, operation,
// amount in cents, network, merchant, local reference, NSU, fiscal reference and the
// confirmation status it received.
#include <optional>
#include <string>
#include <vector>

namespace pgwebsim {

struct LedgerEntry {
  // kAwaiting: approved, awaiting confirmation; kApproved: approved, nothing awaited.
  enum class Status { kAwaiting, kApproved, kConfirmed, kUndone };

  long reqNum = 0;
  Status status = Status::kApproved;
  std::string operation;
  std::string amount;
  std::string authSyst;
  std::string virtMerch;
  std::string locRef;
  std::string extRef;
  std::string fiscalRef;
  std::string confirmation;
};

class Ledger {
 public:
  explicit Ledger(const std::string& workDir);

  std::vector<LedgerEntry> Entries() const;
  // Records the transaction under the next request number and returns it so numbered.
  LedgerEntry Add(LedgerEntry entry);
  std::optional<LedgerEntry> Find(long reqNum) const;
  void Update(const LedgerEntry& entry);

  static std::string StatusName(LedgerEntry::Status status);

 private:
  void Save(const std::vector<LedgerEntry>& entries) const;

  std::string path_;
};

}  // namespace pgwebsim
