// The product searches on the demo shop with texts no product column can hold: they find
// nothing, as any other text that matches no product, and never fail the statement.
#include "app/core/product_search.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "testsupport/firebird_db.h"
#include "testsupport/thrown_message.h"

namespace {

class ProductSearchTest : public ::testing::Test {
 protected:
  ProductSearchTest() { connection.Open(database.Params()); }

  testsupport::FirebirdDb database{{testsupport::FirebirdDb::DemoScript()}};
  db::Connection connection;
  ProductSearch search{connection, true};
};

TEST_F(ProductSearchTest, ATextLongerThanItsColumnFindsNothing) {
  const std::string nfeKey = "35240611222333000181650010000001231000001234";  // 44 digits, scanned
  const std::string longName(81, 'A');
  struct Case {
    const char* index;
    std::string text;
  };
  const Case cases[] = {
      {"INTERNO", nfeKey},
      {"CODIGO", std::string(31, '1')},
      {"REFERENCIA", "REF" + std::string(28, '0')},
      {"BARRAS", nfeKey},
      {"DESCRICAO", longName},
      {"DESCRICAO", "%" + std::string(80, 'A')},  // the description road's pattern, past the column with its "%"
      {"DESCRICAO", "ARROZ " + std::string(300, 'B')},  // longer than any parameter
      {"NOME CURTO", std::string(31, 'A')},
      {"FORNECEDOR", std::string(101, 'A')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.index) + " with " + std::to_string(c.text.size()) + " characters");
    EXPECT_TRUE(search.Search(c.index, c.text).Empty());
  }
  for (const char* index : {"DESCRICAO", "FORNECEDOR"}) {
    SCOPED_TRACE(std::string("typing in ") + index);
    EXPECT_TRUE(search.LiveSearch(index, std::string(85, 'A')).Empty());
  }
}

TEST_F(ProductSearchTest, AWholeDescriptionAsLongAsItsColumnIsFoundByEveryPattern) {
  const std::string name = "ARROZ " + std::string(74, 'X');  // 80 characters, the column's width
  connection.Execute(
      "INSERT INTO PRODUTO (PRO_ID, NCM_ID, EMB_ID, PRO_COD_INTERNO, PRO_DESCRICAO) VALUES (9001, 1, 1, '9001', ?)",
      {name});
  for (const std::string& text : {name, "%" + name, "%" + name + "%"}) {
    SCOPED_TRACE(text.substr(0, 2));
    const db::ResultSet rows = search.Search("DESCRICAO", text);
    ASSERT_EQ(rows.RowCount(), 1u);
    EXPECT_EQ(rows(0, "PRO_DESCRICAO").AsString(), name);
  }
  EXPECT_EQ(search.LiveSearch("DESCRICAO", name).RowCount(), 1u);
}

TEST_F(ProductSearchTest, TextThatIsNotUtf8IsRefusedWithAClearMessage) {
  const std::string latin1 = "CAF\xC9";  // "CAFÉ" as a Windows-1252 keyboard wedge would send it
  for (const char* index : {"DESCRICAO", "INTERNO", "BARRAS"}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(testsupport::ThrownMessage<std::runtime_error>([&] { search.Search(index, latin1); }, "accepted"),
              kInvalidSearchText);
  }
  EXPECT_EQ(testsupport::ThrownMessage<std::runtime_error>([&] { search.LiveSearch("DESCRICAO", latin1); }, "accepted"),
            kInvalidSearchText);
}

}  // namespace
