#pragma once
// A sale screen on a real shop database (demo data plus the sale fixture), logging errors
// into a temporary shop folder, with a recording prompter and a fake product chooser.
#include <gtest/gtest.h>

#include <string>

#include "app/core/sale/sale_screen.h"
#include "fake_chooser.h"
#include "recording_prompter.h"
#include "testsupport/firebird_db.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"

class SaleScreenFixture : public ::testing::Test {
 protected:
  SaleScreenFixture() { connection.Open(database.Params()); }

  // The shop's error log; empty while nothing was logged.
  std::string ErrorLogText() const {
    const std::string path = shop.File("VornLogError.log");
    return util::FileExists(path) ? util::ReadTextFile(path) : std::string();
  }

  testsupport::FirebirdDb database{{testsupport::FirebirdDb::DemoScript(), SALE_FIXTURE_SQL}};
  db::Connection connection;
  testsupport::TempDir shop;
  RecordingPrompter prompter;
  ErrorLog errorLog{shop.Path(), prompter};
  FakeChooser chooser;
  CurrentOperator operador{1, "CAIXA1"};
  SaleScreen screen{connection, errorLog, prompter, chooser, operador};
};
