#include "standins/pgweb/tests/standin_fixture.h"

#include "util/files.h"

namespace pgwebsim_test {

StandinTest::StandinTest() : work_(folder_.File("work")) {
  util::ForceDirectories(work_);
}

void StandinTest::WriteScenario(const std::string& text) const {
  util::WriteFileAtomic(util::JoinPath(work_, "pgwebsim.ini"), text);
}

std::string StandinTest::CallLog() const {
  const std::string path = util::JoinPath(work_, "pgwebsim-calls.log");
  return util::FileExists(path) ? util::ReadTextFile(path) : std::string();
}

}  // namespace pgwebsim_test
