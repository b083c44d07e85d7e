/*
 * Writes the scenario files the tests run on and brings a loaded library to their common starting
 * points: a sale opened, then a card reading under way on the PIN pad.
 */
#include "standins/pgweb/tests/standin_fixture.h"

#include <vector>

#include "util/files.h"

namespace pgwebsim_test {

// The folder is declared before the path, so it already exists when the path is built from it.
StandinTest::StandinTest() : work_(folder_.File("work")) { util::ForceDirectories(work_); }

void StandinTest::WriteScenario(const std::string& text) const {
  util::WriteFileAtomic(util::JoinPath(work_, "pgwebsim.ini"), text);
}

void StandinTest::WriteCardReadingScenario(const std::string& events) const {
  WriteScenario("[operation 33]\nrequests=card\n[request card]\ntype=card\nevents=" + events + "\n");
}

void StandinTest::OpenSale(const LoadedStandin& library, const std::string& cents) const {
  ASSERT_EQ(library.Init(Work()), PWRET_OK);
  ASSERT_EQ(library.Begin(PWOPER_SALE, {{PWINFO_TOTAMNT, cents}}), PWRET_OK);
}

void StandinTest::StartCardReading(const LoadedStandin& library) const {
  // A failed ASSERT leaves only the function it stands in; without this wrapper the steps below
  // would run on an unopened sale.
  ASSERT_NO_FATAL_FAILURE(OpenSale(library));
  std::vector<PW_GetData> records;
  ASSERT_EQ(library.Exec(records), PWRET_MOREDATA);
  ASSERT_EQ(PGWEB_ENTRY(library, PW_iPPGetCard)(0), PWRET_OK);
}

std::string StandinTest::CallLog() const {
  const std::string path = util::JoinPath(work_, "pgwebsim-calls.log");
  return util::FileExists(path) ? util::ReadTextFile(path) : std::string();
}

}  // namespace pgwebsim_test
