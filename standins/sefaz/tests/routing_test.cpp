// Which paths the stand-in serves: its own service table, which the checkout's address
// table must agree with, and nothing else.
#include <gtest/gtest.h>

#include <set>

#include "standins/sefaz/tests/sefaz_fixture.h"

namespace sefaz_test {
namespace {

using sefaz_standin::ServedPaths;

// The table is walked in full and each entry is compared according to its section: namespaces
// under `WSDL_V4`, SOAP actions under `SOAP_V4` and addresses in every other one.
TEST(StandinServiceTable, EveryAddressOfTheCheckoutsTableIsAPathOfTheSameService) {
  std::set<std::string> served;
  for (const auto& [path, route] : ServedPaths()) served.insert(route.service);
  const util::IniFile& table = CheckoutTable();
  int addresses = 0;
  for (const std::string& section : table.Sections()) {
    for (const std::string& key : table.SectionKeys(section)) {
      // The part from the last underscore on is cut off, so `Name_4.00` gives `Name`. A key
      // without an underscore is kept whole, since `rfind` then returns `npos`.
      const std::string service = key.substr(0, key.rfind('_'));
      if (!served.contains(service)) continue;
      const std::string value = table.ReadString(section, key);
      SCOPED_TRACE(section + " " + key + "=" + value);
      if (section == "WSDL_V4") {
        EXPECT_EQ(value, WsdlOf(service));
      } else if (section == "SOAP_V4") {
        EXPECT_EQ(value, ActionOf(service));
      } else {
        // Only the path of the address is looked up, so the host in the table plays no part.
        const auto found = ServedPaths().find(PathOfUrl(value));
        if (found == ServedPaths().end())
          ADD_FAILURE() << "a path the stand-in does not serve";
        else
          EXPECT_EQ(found->second.service, service);
        ++addresses;
      }
    }
  }
  // Without this the test would pass unnoticed if every key were skipped, for instance after a
  // change in how the keys are written.
  EXPECT_GT(addresses, 0) << "the checkout's table names no address of the stand-in's services";
}

using RoutingTest = SefazFixture;

TEST_F(RoutingTest, APathOutsideTheServiceTableIsRefused) {
  const std::string path = CheckoutPath(service::kStatus, "NFCe_SP_H");
  struct Case {
    const char* name;
    std::string path;
    int httpStatus;
  };
  const Case cases[] = {
      {"the checkout's path", path, 200},
      {"another version", Replaced(path, "Servico4", "Servico5"), 404},
      {"in another folder", Replaced(path, "/ws/", "/ws2/"), 404},
      {"below the path", path + "/Servico", 404},
      {"the root", "/", 404},
  };
  // The action and the envelope are right for the status service in every case, so the path alone
  // decides the result. The engine is used directly because the test has to choose the address
  // itself.
  client.Engine().Settings().SOAPAction = ActionOf(service::kStatus);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    client.Engine().SetURL(server->Url(c.path));
    std::string body;
    client.Engine().Execute(Envelope(service::kStatus, ConsStatServ()), body);
    EXPECT_EQ(client.Engine().HttpResultCode(), c.httpStatus) << c.path;
    // Both sides are booleans: the status answer must be there when the path is served and must be
    // missing when it is not.
    EXPECT_EQ(body.find("<cStat>107</cStat>") != std::string::npos, c.httpStatus == 200) << body;
  }
}

}  // namespace
}  // namespace sefaz_test
