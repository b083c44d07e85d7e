// The product searches on the demo shop: texts no product column can hold find nothing,
// as any other text that matches no product, and never fail the statement; descriptions
// are found with or without their accents.
#include "app/core/sale/product_search.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "testsupport/firebird_db.h"
#include "testsupport/thrown_message.h"

namespace {

// Searches a demo database by the different indices and checks which products come back, above all
// where the text is too long, badly encoded or typed without accents. Search takes an index name
// and a text that may hold "%" as a wildcard; LiveSearch is the variant used while typing. Accents
// are ignored with the help of a folded copy of the description that a trigger keeps in the
// produto table, so several tests change products or the schema first and search afterwards. Each
// test has its own fixture, so those changes stay within it.
class ProductSearchTest : public ::testing::Test {
 protected:
  ProductSearchTest() { connection.Open(database.Params()); }

  testsupport::FirebirdDb database{{testsupport::FirebirdDb::DemoScript()}};
  db::Connection connection;
  ProductSearch search{connection, true};
};

TEST_F(ProductSearchTest, ATextLongerThanItsColumnFindsNothing) {
  const std::string nfeKey = "35240611222333000181650010000001231000001234";  // 44 digits, scanned
  // One character more than the 80 the description column holds.
  const std::string longName(81, 'A');
  struct Case {
    const char* index;
    std::string text;
  };
  // Several texts are just one character past a limit: "REF" with 28 zeros is 31 characters, as
  // are the 31 digits for CODIGO. Firebird raises an error for a parameter that does not fit, so
  // an empty result shows that such a text is dealt with before that can happen.
  const Case cases[] = {
      {"INTERNO", nfeKey},
      {"CODIGO", std::string(31, '1')},
      {"REFERENCIA", "REF" + std::string(28, '0')},
      {"BARRAS", nfeKey},
      {"DESCRICAO", longName},
      {"DESCRICAO", "%" + std::string(80, 'A')},        // the description road's pattern, past the column with its "%"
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

// Guards the other side of the length limit. With a "%" at both ends the pattern has 82
// characters, yet it matches a stored description of 80, so a limit on the pattern's plain length
// would lose this product.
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
  // In UTF-8 the byte C9 opens a two-byte character, and here nothing follows it, so the text is
  // malformed whatever the index.
  const std::string latin1 = "CAF\xC9";  // "CAFÉ" as a Windows-1252 keyboard wedge would send it
  for (const char* index : {"DESCRICAO", "INTERNO", "BARRAS"}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(testsupport::ThrownMessage<std::runtime_error>([&] { search.Search(index, latin1); }, "accepted"),
              kInvalidSearchText);
  }
  EXPECT_EQ(testsupport::ThrownMessage<std::runtime_error>([&] { search.LiveSearch("DESCRICAO", latin1); }, "accepted"),
            kInvalidSearchText);
}

// The description's PRO_DESCRICAO values of the rows found.
std::vector<std::string> Descriptions(const db::ResultSet& rows) {
  std::vector<std::string> found;
  for (std::size_t row = 0; row < rows.RowCount(); ++row) found.push_back(rows(row, "PRO_DESCRICAO").AsString());
  return found;
}

TEST_F(ProductSearchTest, DescriptionsAreFoundWithOrWithoutTheirAccents) {
  // The accented search gives the reference list; the spellings below must return the same
  // products in the same order.
  const std::vector<std::string> stored = Descriptions(search.Search("DESCRICAO", "CAFÉ TORRADO E MOÍDO"));
  // With at least two rows the comparisons also cover the order.
  ASSERT_GE(stored.size(), 2u);
  for (const std::string& description : stored) EXPECT_EQ(description.rfind("CAFÉ TORRADO E MOÍDO", 0), 0u);
  struct Case {
    const char* index;
    const char* typed;
  };
  const Case cases[] = {
      {"DESCRICAO", "CAFE TORRADO E MOIDO"},
      {"DESCRICAO", "CAFÉ TORRADO E MOIDO"},
      {"DESCRICAO", "CAFE%E MOÍDO"},
      {"DESCRICAO", "%TORRADO E MOIDO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::vector<std::string> found = Descriptions(search.Search(c.index, c.typed));
    // A leading "%" also lets in descriptions that have other words before TORRADO. They are
    // dropped so that the rest can be compared with the reference list.
    if (c.typed[0] == '%') std::erase_if(found, [](const std::string& d) { return d.rfind("CAFÉ", 0) != 0; });
    EXPECT_EQ(found, stored);
  }
  EXPECT_EQ(Descriptions(search.LiveSearch("DESCRICAO", "CAFE TORRADO E MOIDO")), stored);
  EXPECT_TRUE(search.Search("DESCRICAO", "cafe torrado").Empty()) << "letter case counts as before";
}

TEST_F(ProductSearchTest, TheSchemaFoldsEveryAccentedLetterAsTheSearchFoldsTheText) {
  // Both strings list the letters in the same order, so the folded text can be compared as a
  // whole. A letter added to one needs its counterpart in the other.
  const std::string accented = "ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝàáâãäåçèéêëìíîïñòóôõöùúûüýÿ";
  const std::string plain = "AAAAAACEEEEIIIINOOOOOUUUUYaaaaaaceeeeiiiinooooouuuuyy";
  connection.Execute(
      "INSERT INTO PRODUTO (PRO_ID, NCM_ID, EMB_ID, PRO_COD_INTERNO, PRO_DESCRICAO) VALUES (9001, 1, 1, '9001', ?)",
      {"X " + accented + " ºª€ Æ"});
  // Reads the column itself, so the trigger's folding is tested apart from the folding that the
  // search applies to the typed text.
  const auto folded = [&] {
    return connection.Execute("SELECT pro_descricao_busca AS folded FROM produto WHERE pro_id = 9001")(0, "FOLDED")
        .AsString();
  };
  EXPECT_EQ(folded(), "X " + plain + " ºª€ Æ");  // only the accented letters change
  // substr counts bytes. These letters take two bytes each in UTF-8, so 20 skips ten of them and
  // starts at "Ë"; an odd number would split a letter and the search would refuse the text.
  for (const std::string& typed : {"X " + plain, "X " + accented, "%" + accented.substr(20)}) {
    SCOPED_TRACE(typed);
    EXPECT_EQ(search.Search("DESCRICAO", typed).RowCount(), 1u);
  }
  connection.Execute("UPDATE produto SET pro_descricao = 'MAÇÃ ÚNICA DO POMAR' WHERE pro_id = 9001");
  EXPECT_EQ(folded(), "MACA UNICA DO POMAR");
  EXPECT_EQ(search.Search("DESCRICAO", "MACA UNICA").RowCount(), 1u);
  // This description has no accents, so its folded copy is empty. The search below still finds it,
  // which means that the stored description must be searched too and not just the copy.
  connection.Execute("UPDATE produto SET pro_descricao = 'MACA NACIONAL' WHERE pro_id = 9001");
  EXPECT_EQ(folded(), "") << "no copy where folding changes nothing";
  EXPECT_EQ(search.Search("DESCRICAO", "MACA NAC").RowCount(), 1u);
}

TEST_F(ProductSearchTest, AShopDatabaseWithoutTheFoldedCopySearchesTheDescriptionAsStored) {
  // The trigger and the index use the column, so they have to go before Firebird lets it be
  // dropped.
  connection.Execute("DROP TRIGGER PRODUTO_DESCRICAO_BUSCA");
  connection.Execute("DROP INDEX IX_PRODUTO_DESCRICAO_BUSCA");
  connection.Execute("ALTER TABLE PRODUTO DROP PRO_DESCRICAO_BUSCA");
  // Constructed after the column is gone; the fixture's own search was built while it still
  // existed.
  const ProductSearch older(connection, true);
  EXPECT_FALSE(older.Search("DESCRICAO", "CAFÉ TORRADO").Empty());
  EXPECT_FALSE(older.LiveSearch("DESCRICAO", "CAFÉ TORRADO").Empty());
  // Without the folded copy accents count again: "CAFE" no longer finds "CAFÉ".
  EXPECT_TRUE(older.Search("DESCRICAO", "CAFE TORRADO").Empty());
}

}  // namespace
