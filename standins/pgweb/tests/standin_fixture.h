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
  // A sale whose one data request is a card read on the PIN pad, which does `events`.
  void WriteCardReadingScenario(const std::string& events) const;
  // Initialises the library in the working folder and opens a sale of `cents`; use it under
  // ASSERT_NO_FATAL_FAILURE.
  void OpenSale(const LoadedStandin& library, const std::string& cents = "500") const;
  // With a card reading scenario: the request is offered and the PIN pad starts reading.
  void StartCardReading(const LoadedStandin& library) const;
  std::string CallLog() const;

  testsupport::TempDir folder_;
  std::string work_;
};

}  // namespace pgwebsim_test
