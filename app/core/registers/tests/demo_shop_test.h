#pragma once
// The fixture the registers' tests start from: the demo shop's database, open before anything
// of the test itself is made (a form's first search runs as it is built), a shop folder of its
// own, the recording prompter and the error log.
#include <gtest/gtest.h>

#include "app/core/common/error_log.h"
#include "app/core/tests/recording_prompter.h"
#include "app/db/db_connection.h"
#include "testsupport/firebird_db.h"
#include "testsupport/temp_dir.h"

class DemoShopTest : public ::testing::Test {
 protected:
  DemoShopTest() { connection.Open(database.Params()); }

  testsupport::FirebirdDb database{{testsupport::FirebirdDb::DemoScript()}};
  db::Connection connection;
  testsupport::TempDir shop;
  RecordingPrompter prompter;
  ErrorLog errorLog{shop.Path(), prompter};
};
