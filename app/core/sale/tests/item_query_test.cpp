// The item query dialog's rules (F5) on a real shop database: nothing is ever sold.
#include "app/core/sale/item_query.h"

#include <gtest/gtest.h>

#include "app/core/tests/fake_chooser.h"
#include "app/core/tests/odd_descriptions.h"
#include "app/core/tests/recording_prompter.h"
#include "testsupport/firebird_db.h"

namespace {

class ItemQueryTest : public ::testing::Test {
 protected:
  ItemQueryTest() { connection.Open(database.Params()); }

  testsupport::FirebirdDb database{{testsupport::FirebirdDb::DemoScript(), SALE_FIXTURE_SQL}};
  db::Connection connection;
  RecordingPrompter prompter;
  FakeChooser chooser;
  std::vector<std::string> stockAsked;
  ItemQuery query{connection, prompter, chooser, [this](const std::string& proId) {
                    stockAsked.push_back(proId);
                    return util::Currency::Parse("2.5");
                  }};
};

TEST_F(ItemQueryTest, CodeRoadShowsPriceAndStock) {
  struct Case {
    std::string typed;
    std::string code;
    std::string description;  // as the field shows it
    const char* price;
  };
  std::vector<Case> cases = {
      {"1", "1", "ARROZ BRANCO TIPO 1 BOA VISTA 1KG", "R$ 16,20"},
      {"0000012", "12", "ARROZ PARBOILIZADO SOLAR 5KG", "R$ 6,35"},  // the dialog's code becomes the stripped code
      {"7891007000024", "2", "ARROZ BRANCO TIPO 1 SOLAR 1KG", "R$ 10,94"},
      {"904", "904", "TV 32\" LED", "R$ 999,90"},
  };
  std::vector<std::string> asked = {"1", "12", "2", "904"};
  // A description that would break the field's line or turn it around shows as one line of plain text.
  saletest::AddOddProducts(connection);
  for (std::size_t row = 0; row < saletest::OddDescriptions().size(); ++row) {
    const std::string code = saletest::OddProductCode(row);
    cases.push_back({code, code, saletest::OddDescriptions()[row].shown, "R$ 5,00"});
    asked.push_back(code);
  }
  query.estoqueVisivel = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    query.codigo = c.typed;
    query.edtCod_ProdutoExit();
    EXPECT_EQ(query.codigo, c.code);
    EXPECT_EQ(query.produto, c.description);
    EXPECT_EQ(query.lblValor, c.price);
    EXPECT_EQ(query.lblEstoque, "2,50");
    query.edtProdutoExit();  // the field left as it shows the product finds that product again
    EXPECT_EQ(query.codigo, c.code);
    EXPECT_EQ(query.produto, c.description);
  }
  std::vector<std::string> askedTwice;  // once by the code, once by the description left as shown
  for (const std::string& id : asked) askedTwice.insert(askedTwice.end(), {id, id});
  EXPECT_EQ(stockAsked, askedTwice);
  EXPECT_EQ(connection.Execute("SELECT COUNT(*) AS n FROM item_nfce")(0, "N").AsInteger(), 0);

  query.codigo = "999999";
  query.edtCod_ProdutoExit();
  EXPECT_EQ(prompter.warnings, std::vector<std::string>{"Produto não Localizado!"});
  EXPECT_EQ(query.TakeFocusRequest(), EntryField::Codigo);
}

TEST_F(ItemQueryTest, DescriptionRoadAndTheRemoveMode) {
  query.produto = "TV";  // two TVs: the choice list
  chooser.pick = 1;
  query.edtProdutoExit();
  EXPECT_EQ(chooser.shownIndex, "DESCRICAO");
  EXPECT_EQ(query.codigo, "905");
  EXPECT_EQ(query.lblEstoque, "ESTOQUE");
  EXPECT_TRUE(stockAsked.empty());

  query.produto = "REF0002";  // reference
  query.edtProdutoExit();
  EXPECT_EQ(query.codigo, "2");
  query.produto = "7891007000017";  // bar code
  query.edtProdutoExit();
  EXPECT_EQ(query.codigo, "1");
  EXPECT_FALSE(query.Fechar());

  query.produto = "";
  query.edtProdutoExit();
  EXPECT_EQ(query.TakeFocusRequest(), EntryField::Codigo);

  ItemQuery remove(connection, prompter, chooser, [](const std::string&) { return util::Currency(); });
  remove.modoRetirar = true;
  remove.produto = "PRODUTO ZERO DOZE";
  remove.edtProdutoExit();
  EXPECT_EQ(remove.lblValor, "VALOR");
  ASSERT_TRUE(remove.Fechar());
  EXPECT_EQ(remove.Encontrado()->proId, 902);
}

}  // namespace
