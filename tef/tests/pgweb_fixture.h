#pragma once
// The stand-in PayGo Web library as the binding and the driver meet it: a working folder with
// its scenario, private copies of the library's variants (each copy starts with fresh memory,
// as after a restart), the host's ledger and call log, a fixed wall clock and the fake timing,
// so no test waits for real.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "standins/pgweb/ledger.h"
#include "testsupport/fake_timing.h"
#include "testsupport/temp_dir.h"
#include "util/datetime.h"

namespace tef::testing {

enum class StandinVariant { kFull, kWithoutOptional, kWithoutRequired };

class PGWebTest : public ::testing::Test {
 protected:
  PGWebTest();
  ~PGWebTest() override;

  // The wall clock's fixed time.
  static util::DateTime Now();
  // A fresh folder holding a copy of the variant's libPGWebLib.so.
  std::string LibraryFolder(StandinVariant variant = StandinVariant::kFull);
  // The library's working folder: the TEF working folder Tef() + "PGWeb".
  const std::string& Work() const { return work_; }
  const std::string& Tef() const { return tef_; }
  void WriteScenario(const std::string& text) const;
  std::string CallLog() const;
  // The lines of the call log that begin with `prefix`.
  std::vector<std::string> Calls(const std::string& prefix) const;
  bool Called(const std::string& line) const;
  std::vector<pgwebsim::LedgerEntry> Ledger() const;

  testsupport::TempDir folder_;
  testsupport::ScopedFakeTiming timing_;

 private:
  std::string tef_;
  std::string work_;
  int copies_ = 0;
};

}  // namespace tef::testing
