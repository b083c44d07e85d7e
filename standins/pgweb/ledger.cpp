/*
 * Keeps the simulated host's transactions in a text file, one line each. Nothing is cached:
 * Entries parses the file anew, Find searches that result, and Add and Update change the list and
 * hand it to Save, which writes it back whole. Save and EntryFromLine must agree on the order of
 * the ten fields, and StatusName supplies the status words for both directions. A line that cannot
 * be understood raises a ScenarioError instead of being skipped.
 */
#include "standins/pgweb/ledger.h"

#include <algorithm>
#include <cstdlib>

#include "standins/pgweb/scenario.h"
#include "util/files.h"
#include "util/strings.h"

namespace pgwebsim {
namespace {

// The leading "#" makes Entries pass over this line when it reads the file back.
constexpr const char* kHeader =
    "# reqNum|status|operation|amount|authSyst|virtMerch|locRef|extRef|fiscalRef|confirmation\n";
constexpr LedgerEntry::Status kStatuses[] = {LedgerEntry::Status::kAwaiting, LedgerEntry::Status::kApproved,
                                             LedgerEntry::Status::kConfirmed, LedgerEntry::Status::kUndone};

// A field never holds the separator or a line break.
std::string Field(const std::string& text) {
  // "A|B" is stored as "A B". Left as it was, the bar would give the line an eleventh field, and
  // EntryFromLine would reject it on the next read.
  std::string field = text;
  std::replace_if(
      field.begin(), field.end(), [](char c) { return c == '|' || c == '\r' || c == '\n'; }, ' ');
  return field;
}

LedgerEntry EntryFromLine(const std::string& line) {
  const std::vector<std::string> fields = util::Split(line, '|');
  // An entry not yet confirmed ends in a bare "|", so the count of ten depends on Split keeping an
  // empty last field.
  if (fields.size() != 10) throw ScenarioError("linha inválida no registro do host: " + line);
  LedgerEntry entry;
  entry.reqNum = std::strtol(fields[0].c_str(), nullptr, 10);
  // The word is looked up through StatusName, so a status missing from kStatuses could be written
  // but not read back.
  const auto status = std::find_if(std::begin(kStatuses), std::end(kStatuses),
                                   [&](LedgerEntry::Status s) { return Ledger::StatusName(s) == fields[1]; });
  if (status == std::end(kStatuses)) throw ScenarioError("situação inválida no registro do host: " + line);
  entry.status = *status;
  entry.operation = fields[2];
  entry.amount = fields[3];
  entry.authSyst = fields[4];
  entry.virtMerch = fields[5];
  entry.locRef = fields[6];
  entry.extRef = fields[7];
  entry.fiscalRef = fields[8];
  entry.confirmation = fields[9];
  return entry;
}

}  // namespace

Ledger::Ledger(const std::string& workDir) : path_(util::JoinPath(workDir, "pgwebsim-ledger.txt")) {}

std::string Ledger::StatusName(LedgerEntry::Status status) {
  switch (status) {
    case LedgerEntry::Status::kAwaiting: return "awaiting";
    case LedgerEntry::Status::kApproved: return "approved";
    case LedgerEntry::Status::kConfirmed: return "confirmed";
    case LedgerEntry::Status::kUndone: return "undone";
  }
  return "?";
}

std::vector<LedgerEntry> Ledger::Entries() const {
  std::vector<LedgerEntry> entries;
  // No file yet means an empty ledger, the normal state before the first approval.
  if (!util::FileExists(path_)) return entries;
  for (const std::string& line : util::Split(util::ReadTextFile(path_), '\n')) {
    if (!line.empty() && line[0] != '#') entries.push_back(EntryFromLine(line));
  }
  return entries;
}

LedgerEntry Ledger::Add(LedgerEntry entry) {
  std::vector<LedgerEntry> entries = Entries();
  // The number the caller put in is ignored. The next one follows the last line, so the order in
  // the file matters: after 1, 2 and 3 comes 4.
  entry.reqNum = entries.empty() ? 1 : entries.back().reqNum + 1;
  entries.push_back(entry);
  Save(entries);
  return entry;
}

std::optional<LedgerEntry> Ledger::Find(long reqNum) const {
  for (const LedgerEntry& entry : Entries()) {
    if (entry.reqNum == reqNum) return entry;
  }
  return std::nullopt;
}

void Ledger::Update(const LedgerEntry& entry) {
  std::vector<LedgerEntry> entries = Entries();
  // An unknown request number changes no entry and raises no error; the file is still rewritten.
  for (LedgerEntry& stored : entries) {
    if (stored.reqNum == entry.reqNum) stored = entry;
  }
  Save(entries);
}

void Ledger::Save(const std::vector<LedgerEntry>& entries) const {
  std::string text = kHeader;
  for (const LedgerEntry& entry : entries) {
    text += std::to_string(entry.reqNum) + "|" + StatusName(entry.status) + "|" + Field(entry.operation) + "|" +
            Field(entry.amount) + "|" + Field(entry.authSyst) + "|" + Field(entry.virtMerch) + "|" +
            Field(entry.locRef) + "|" + Field(entry.extRef) + "|" + Field(entry.fiscalRef) + "|" +
            Field(entry.confirmation) + "\n";
  }
  // The whole text is assembled first and written in one go, so a failure while building it leaves
  // the stored ledger as it was.
  util::WriteFileAtomic(path_, text);
}

}  // namespace pgwebsim
