// The shop's logo from the company row of the demo shop, with its fallback to logo.bmp.
#include "app/core/common/shop_logo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "testsupport/firebird_db.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"

namespace {

// One database and one folder serve all the cases, so each case sets both the company row and
// logo.bmp before it asks for the logo.
TEST(ShopLogoTest, TheCompanyLogoThenLogoBmpThenNone) {
  testsupport::FirebirdDb database{{testsupport::FirebirdDb::DemoScript()}};
  db::Connection connection;
  connection.Open(database.Params());
  testsupport::TempDir shop;
  const std::string empresa = shop.File("empresa.png");
  const std::string padrao = shop.File("logo.bmp");
  // The content is no real image: the choice is expected to rest on the file being there, not on
  // what it holds.
  util::WriteFileAtomic(empresa, "png");
  struct Case {
    const char* name;
    std::string logotipo;
    bool logoBmp;
    std::string logo;
  };
  const Case cases[] = {
      {"the company's file", empresa, true, empresa},
      {"the company's file missing", shop.File("sumiu.png"), true, padrao},
      {"no company file", "", true, padrao},
      {"blanks for a company file", "   ", true, padrao},
      {"neither", shop.File("sumiu.png"), false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    connection.Execute("UPDATE configuracao_empresa SET logotipo = ?", {c.logotipo});
    if (c.logoBmp) {
      util::WriteFileAtomic(padrao, "BM");
    } else {
      // The earlier cases leave logo.bmp behind, so it must go or "neither" would find the
      // fallback. Where there is no such file, the call's failure does not matter.
      std::remove(padrao.c_str());
    }
    EXPECT_EQ(LogoDaEmpresa(connection, shop.Path()), c.logo);
  }
  connection.Execute("DELETE FROM configuracao_empresa");
  // The last case removed logo.bmp, so this asks with neither a company row nor a fallback file
  // and expects an empty path, not an exception.
  EXPECT_EQ(LogoDaEmpresa(connection, shop.Path()), "") << "no company row";
}

}  // namespace
