#pragma once
// A working folder, a scenario file in it and private copies of the stand-in library.
#include <gtest/gtest.h>

#include <string>

#include "standins/pgweb/tests/loaded_standin.h"
#include "testsupport/temp_dir.h"

namespace pgwebsim_test {

class StandinTest : public ::testing::Test {
 protected:
  StandinTest();

  const std::string& Work() const { return work_; }
  // A fresh copy of a library variant, loaded from its own subfolder `copy`.
  std::string CopyFolder(const std::string& copy) const { return folder_.File(copy); }
  void WriteScenario(const std::string& text) const;
  std::string CallLog() const;

  testsupport::TempDir folder_;
  std::string work_;
};

}  // namespace pgwebsim_test
