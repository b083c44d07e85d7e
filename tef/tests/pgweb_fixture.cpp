#include "tef/tests/pgweb_fixture.h"

#include <filesystem>

#include "util/files.h"
#include "util/strings.h"

namespace tef::testing {

namespace {

const char* VariantFile(StandinVariant variant) {
  switch (variant) {
    case StandinVariant::kWithoutOptional: return PGWEBSIM_LIBRARY_WITHOUT_OPTIONAL;
    case StandinVariant::kWithoutRequired: return PGWEBSIM_LIBRARY_WITHOUT_REQUIRED;
    default: return PGWEBSIM_LIBRARY_FULL;
  }
}

}  // namespace

// tef_ is built from folder_ and work_ from tef_, so the order in which the class declares them
// matters.
PGWebTest::PGWebTest() : tef_(folder_.File("tef/")), work_(tef_ + "PGWeb") {
  util::SetClock(std::make_shared<util::FixedClock>(Now()));
  util::ForceDirectories(work_);
}

PGWebTest::~PGWebTest() { util::SetClock(nullptr); }

util::DateTime PGWebTest::Now() { return util::DateTime::Encode(2024, 5, 10, 14, 30, 0); }

std::string PGWebTest::LibraryFolder(StandinVariant variant) {
  // Numbering starts at lib1. Each call needs a new folder because copy_file, given no options,
  // fails when the target exists.
  const std::string folder = folder_.File("lib" + std::to_string(++copies_));
  util::ForceDirectories(folder);
  std::filesystem::copy_file(VariantFile(variant), folder + "/libPGWebLib.so");
  return folder;
}

void PGWebTest::WriteScenario(const std::string& text) const {
  util::ForceDirectories(work_);
  util::WriteFileAtomic(util::JoinPath(work_, "pgwebsim.ini"), text);
}

std::string PGWebTest::CallLog() const {
  // A log that does not exist yet reads as empty text, not as an error.
  const std::string path = util::JoinPath(work_, "pgwebsim-calls.log");
  return util::FileExists(path) ? util::ReadTextFile(path) : std::string();
}

std::vector<std::string> PGWebTest::Calls(const std::string& prefix) const {
  std::vector<std::string> lines;
  for (const std::string& line : util::Split(CallLog(), '\n'))
    if (line.starts_with(prefix)) lines.push_back(line);
  return lines;
}

bool PGWebTest::Called(const std::string& line) const {
  for (const std::string& logged : util::Split(CallLog(), '\n'))
    if (logged == line) return true;
  return false;
}

std::vector<pgwebsim::LedgerEntry> PGWebTest::Ledger() const { return pgwebsim::Ledger(work_).Entries(); }

}  // namespace tef::testing
