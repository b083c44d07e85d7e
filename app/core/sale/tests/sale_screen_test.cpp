// The sale screen's commands on a real shop database (demo data plus a few products
// and clients made for these tests), without widgets.
#include "app/core/sale/sale_screen.h"

#include <gtest/gtest.h>

#include "app/core/sale/product_search.h"
#include "app/core/sale/sale_items.h"
#include "app/core/tests/odd_descriptions.h"
#include "app/core/tests/sale_screen_fixture.h"

namespace {

util::Currency Money(const char* text) { return util::Currency::Parse(text); }

// Each test starts with a sale already open and reads the results back through the connection the
// screen itself works on, so the rows are checked as stored and not just as the screen holds them.
// The helpers act the way the form does: they fill a field of the entry and then call that field's
// exit handler.
class SaleScreenTest : public SaleScreenFixture {
 protected:
  SaleScreenTest() { screen.iniciar_venda(); }

  // The item rows of the open sale: PRO_ID, ICU_QTD_PRODUTO, ICU_VLR_PRODUTO, ...
  db::ResultSet Items() {
    // Ordering by ICU_ID is what lets the tests take row n as the item inserted n-th. The sale id
    // is read from the screen at each call, so after a new sale starts this returns the rows of
    // the new one.
    return connection.Execute(
        "SELECT pro_id, icu_qtd_produto, icu_vlr_produto, icu_vlr_custo, icu_status, icu_impresso, cup_id "
        "FROM item_nfce WHERE cup_id = ? ORDER BY icu_id",
        {screen.venda.cupId});
  }

  // The product of internal code `code` as a lookup finds it.
  ProductRow Product(const char* code) {
    // Reads the table directly and not through the product search, so tests of prices and
    // descriptions don't depend on the lookup rules. The code has to match the stored text exactly
    // and the product must exist, because row 0 is taken without a check.
    const db::ResultSet rows = connection.Execute(
        "SELECT pro_id, pro_cod_interno, pro_descricao, pro_vlr_venda, pro_vlr_balcao, pro_vlr_custo, pro_qtd_estoque "
        "FROM produto WHERE pro_cod_interno = ?",
        {code});
    return ProductRow::FromSearch(rows, 0);
  }

  // Types a code into the code field and leaves it.
  void EnterCode(const std::string& code) {
    // The exit handler does the lookup and, for a product with a price, the insertion as well, so
    // one call can add an item to the sale.
    screen.entrada.codigo = code;
    screen.edtCod_ProdutoExit();
  }
  void EnterDescription(const std::string& text) {
    screen.entrada.produto = text;
    screen.edtProdutoExit();
  }
};

// Covers both outcomes of looking for the default client. The sale opened by the constructor gets
// client 1; once that client is deleted, a second start still opens a sale, with no client on the
// screen and NULL in CLI_ID, and reports no error.
TEST_F(SaleScreenTest, StartOpensANewSaleForTheOperatorAndTheConsumerClient) {
  ASSERT_TRUE(screen.venda.IsOpen());
  EXPECT_EQ(screen.codCliente, 1);
  EXPECT_EQ(screen.nomeCliente, "CONSUMIDOR");
  EXPECT_FALSE(screen.issuesNfce);
  EXPECT_EQ(screen.TakeFocusRequest(), EntryField::Codigo);
  // Post writes the sale's current fields to its NFCE row, so the query below sees what the screen
  // holds.
  screen.venda.Post(connection);
  const db::ResultSet row = connection.Execute(
      "SELECT cup_id, cup_pedido, ven_id, usu_id, cli_id, cup_status FROM nfce WHERE cup_id = ?", {screen.venda.cupId});
  ASSERT_EQ(row.RowCount(), 1u);
  EXPECT_EQ(row(0, "CUP_PEDIDO").AsInteger(), screen.venda.cupId);
  EXPECT_EQ(row(0, "VEN_ID").AsInteger(), 1);
  EXPECT_EQ(row(0, "USU_ID").AsInteger(), 1);
  EXPECT_EQ(row(0, "CLI_ID").AsInteger(), 1);
  EXPECT_TRUE(row(0, "CUP_STATUS").IsNull());

  const int first = screen.venda.cupId;
  connection.Execute("DELETE FROM cliente WHERE cli_id = 1");
  screen.iniciar_venda();
  EXPECT_GT(screen.venda.cupId, first);
  EXPECT_FALSE(screen.codCliente.has_value());
  screen.venda.Post(connection);
  EXPECT_TRUE(
      connection.Execute("SELECT cli_id FROM nfce WHERE cup_id = ?", {screen.venda.cupId})(0, "CLI_ID").IsNull());
  EXPECT_TRUE(prompter.errors.empty());
}

// The constructor has already opened a sale, so the failing second start must also drop that one.
// Otherwise the code entered later would be sold into the previous sale.
TEST_F(SaleScreenTest, AFailedStartOpensNoRowAndBlocksItems) {
  connection.Close();
  screen.iniciar_venda();
  EXPECT_FALSE(screen.venda.IsOpen());
  ASSERT_EQ(prompter.errors.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test. The text after
  // the line break is left open because it comes from the failure itself.
  EXPECT_EQ(prompter.errors[0].rfind("Falha Iniciar Venda\r\n", 0), 0u);
  connection.Open(database.Params());
  // The connection is open again at this point, so the missing sale is the one thing left to stop
  // the item. Counting the sales now shows that EnterCode doesn't quietly open one to hold it.
  const auto salesBefore = connection.Execute("SELECT COUNT(*) AS n FROM nfce")(0, "N").AsInteger();
  EnterCode("1");
  EXPECT_NE(ErrorLogText().find("Erro Usuario [Falha Incluir Item] - Erro Sistema [Nenhuma venda aberta]"),
            std::string::npos);
  EXPECT_EQ(connection.Execute("SELECT COUNT(*) AS n FROM item_nfce")(0, "N").AsInteger(), 0);
  EXPECT_EQ(connection.Execute("SELECT COUNT(*) AS n FROM nfce")(0, "N").AsInteger(), salesBefore);
}

// All the codes go into the same sale, one after the other, so each case also shows that the entry
// left by the previous product doesn't disturb the next lookup. "0000012" and "012" look alike but
// reach products 12 and 902.
TEST_F(SaleScreenTest, EachCodeRoadFindsItsProductAndSellsItAtOnce) {
  struct Case {
    const char* code;
    int proId;
    const char* price;
  };
  const Case cases[] = {
      {"1", 1, "16.2"},               // internal code
      {"7891007000024", 2, "10.94"},  // bar code
      {"0000012", 12, "6.35"},        // "0000" and leading zeros stripped: internal code 12
      {"012", 902, "3"},              // the text "012", never the number 12
      {"12", 12, "6.35"},
      {"5", 5, ""},         // internal code 5 wins over the bar code 5 of product 906
      {"909", 909, "4.5"},  // stored by the back office as "909 "
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The count before the entry is also the index of the row about to be added: with 2 items
    // stored, the new one is row 2.
    const std::size_t before = Items().RowCount();
    EnterCode(c.code);
    const db::ResultSet items = Items();
    ASSERT_EQ(items.RowCount(), before + 1);
    EXPECT_EQ(items(before, "PRO_ID").AsInteger(), c.proId);
    EXPECT_EQ(items(before, "ICU_QTD_PRODUTO").AsDouble(), 1.0);
    // An empty price in the table means that the price is not checked for that case.
    if (*c.price) {
      EXPECT_EQ(items(before, "ICU_VLR_PRODUTO").AsCurrency(), Money(c.price));
    }
    EXPECT_EQ(items(before, "ICU_STATUS").AsString(), "Pendente");
    EXPECT_EQ(items(before, "ICU_IMPRESSO").AsString(), "F");
    // A product sold at once leaves the code field empty and focused, ready for the next code
    // without any key in between.
    EXPECT_EQ(screen.entrada.codigo, "");
    EXPECT_EQ(screen.TakeFocusRequest(), EntryField::Codigo);
  }
  EXPECT_TRUE(prompter.errors.empty());
  EXPECT_TRUE(prompter.warnings.empty());
  EXPECT_EQ(screen.itens.RowCount(), Items().RowCount());
}

// The label carries the amount to pay, not the weight, so the quantity is worked out by division:
// 15.90 / 31.80 = 0.500. The item keeps the full unit price of 31.80, and quantity times price
// gives the 15.90 of the label again as the total.
TEST_F(SaleScreenTest, APriceEmbeddedLabelSellsTheWeightAtTheProductPrice) {
  EnterCode("2001230015907");  // product 123 at 31.80: 15.90 is 0.500 of it
  const db::ResultSet items = Items();
  ASSERT_EQ(items.RowCount(), 1u);
  EXPECT_EQ(items(0, "PRO_ID").AsInteger(), 123);
  EXPECT_DOUBLE_EQ(items(0, "ICU_QTD_PRODUTO").AsDouble(), 0.5);
  EXPECT_EQ(items(0, "ICU_VLR_PRODUTO").AsCurrency(), Money("31.8"));
  EXPECT_EQ(screen.entrada.qtdDecimais, 2);
  EXPECT_EQ(screen.total, Money("15.9"));
}

// The scale printed 15.90 using the full price of 31.80, so the weight must be divided out with
// that price and stays 0.500. The client's 10 % then lowers the unit price to 31.80 x 0.9 = 28.62.
// Dividing by the discounted price would give about 0.556, more than was weighed.
TEST_F(SaleScreenTest, TheWeightOfADiscountedClientComesFromTheScalePrice) {
  screen.codCliente = 10;  // 10 % off
  EnterCode("2001230015907");
  const db::ResultSet items = Items();
  ASSERT_EQ(items.RowCount(), 1u);
  EXPECT_DOUBLE_EQ(items(0, "ICU_QTD_PRODUTO").AsDouble(), 0.5);
  EXPECT_EQ(items(0, "ICU_VLR_PRODUTO").AsCurrency(), Money("28.62"));
}

// Goes through three reasons for a code not to insert an item: the product is not found, its price
// is zero, or its price has to be typed. The item count is checked after each stage, because a
// later field event could still insert what the code field did not.
TEST_F(SaleScreenTest, ProductsThatAreNeverSoldAtOnce) {
  EnterCode("903");  // flagged not for sale: no index finds it
  EnterCode("7890000009036");
  EnterDescription("PRODUTO INATIVO");
  EXPECT_EQ(prompter.warnings, (std::vector<std::string>(3, "Produto não Localizado!")));

  EnterCode("901");  // price 0: found and shown, never inserted
  EXPECT_EQ(screen.entrada.produto, "PRODUTO SEM PRECO");
  EXPECT_EQ(screen.entrada.valor, util::Currency());
  // For a found product with a price, entering the price field is the event that inserts it. At
  // price zero it must neither insert nor unlock the field for typing.
  screen.edtVlr_ProdutoEnter();
  EXPECT_FALSE(screen.entrada.valorEditavel);
  EXPECT_EQ(Items().RowCount(), 0u);

  EnterCode("900");  // DIVERSOS: the operator types the price
  EXPECT_EQ(screen.entrada.produto, "DIVERSOS");
  EXPECT_EQ(Items().RowCount(), 0u);
  // With a typed price the insertion moves one event later: leaving the quantity and entering the
  // price field just unlock it, and leaving the price field inserts the item. The total is then 2
  // x 7.50 = 15.00.
  screen.entrada.quantidade = 2;
  screen.edtQtd_ProdutoExit();
  screen.edtVlr_ProdutoEnter();
  EXPECT_TRUE(screen.entrada.valorEditavel);
  EXPECT_EQ(Items().RowCount(), 0u);
  screen.entrada.valor = Money("7.5");
  screen.edtVlr_ProdutoExit();
  const db::ResultSet items = Items();
  ASSERT_EQ(items.RowCount(), 1u);
  EXPECT_EQ(items(0, "PRO_ID").AsInteger(), 900);
  EXPECT_EQ(items(0, "ICU_QTD_PRODUTO").AsDouble(), 2.0);
  EXPECT_EQ(items(0, "ICU_VLR_PRODUTO").AsCurrency(), Money("7.5"));
  EXPECT_FALSE(screen.entrada.valorEditavel);
  EXPECT_EQ(screen.total, Money("15"));
}

// The chooser's call count separates the two kinds of result: it opens when several products
// match, while a single match fills the entry directly. No item is sold along the way, which is
// checked once near the end for all the searches before it.
TEST_F(SaleScreenTest, DescriptionRoads) {
  EnterDescription("TV%LED");  // the operator's own wildcard: two products, a choice
  EXPECT_EQ(chooser.calls, 1);
  EXPECT_EQ(chooser.shown.RowCount(), 2u);
  EXPECT_EQ(chooser.shownIndex, "DESCRICAO");
  EXPECT_EQ(screen.entrada.produto, "TV 32\" LED");
  EXPECT_EQ(screen.entrada.codigo, "904");
  EXPECT_EQ(screen.entrada.valor, Money("999.9"));
  EXPECT_EQ(screen.TakeFocusRequest(), EntryField::Quantidade);

  // The pick counts from zero, so 1 takes the second of the two rows, the PROMO product with code
  // 907.
  chooser.pick = 1;
  EnterDescription("CAFE ESPECIAL");
  EXPECT_EQ(chooser.calls, 2);
  EXPECT_EQ(screen.entrada.codigo, "907");  // ordered by description: CAFE ESPECIAL, CAFE ESPECIAL PROMO

  EnterDescription("TV 32\"");  // a quote in the text is just a character
  EXPECT_EQ(chooser.calls, 2);
  EXPECT_EQ(screen.entrada.codigo, "904");

  EnterDescription("REF0002");  // reference
  EXPECT_EQ(screen.entrada.codigo, "2");
  EnterDescription("12");  // a number: internal code first
  EXPECT_EQ(screen.entrada.codigo, "12");
  EnterDescription("7891007000017");  // then the bar code
  EXPECT_EQ(screen.entrada.codigo, "1");
  EnterDescription("ITEM QUE NAO EXISTE");
  EXPECT_EQ(prompter.warnings, std::vector<std::string>{"Produto não Localizado!"});
  EXPECT_EQ(screen.TakeFocusRequest(), EntryField::Produto);

  EXPECT_EQ(Items().RowCount(), 0u);  // nothing found by description goes in by itself
  screen.entrada.quantidade = 0;
  // The last product found was the one of internal code 1, by its bar code. The search after it
  // found nothing and did not replace it, so product 1 is what enters the sale here.
  screen.edtVlr_ProdutoEnter();  // until the focus enters the price field
  ASSERT_EQ(Items().RowCount(), 1u);
  EXPECT_EQ(Items()(0, "PRO_ID").AsInteger(), 1);

  // Unlike the other descriptions, a label is sold at once: the second row is there without any
  // further field event.
  EnterDescription("2001230015907");  // a label typed as the description
  ASSERT_EQ(Items().RowCount(), 2u);
  EXPECT_EQ(Items()(1, "PRO_ID").AsInteger(), 123);
  EXPECT_DOUBLE_EQ(Items()(1, "ICU_QTD_PRODUTO").AsDouble(), 0.5);
  EXPECT_TRUE(prompter.errors.empty());
}

// The overlong texts must end as an ordinary miss, with one warning and the focus back on the
// field that was typed in, not as an error from the database. The last case is the boundary: 13 +
// 67 = 80 characters still fit and are simply not found, while 13 + 70 = 83 do not fit.
TEST_F(SaleScreenTest, ATextLongerThanItsColumnIsNotFound) {
  struct Case {
    const char* name;
    std::string code;
    std::string description;
    EntryField focus;
  };
  const Case cases[] = {
      {"NF-e key scanned as a code", "35240611222333000181650010000001231000001234", "", EntryField::Codigo},
      {"a code of 31 characters", std::string(31, '7'), "", EntryField::Codigo},
      {"a name longer than the description", "", "ARROZ BRANCO " + std::string(70, 'X'), EntryField::Produto},
      {"a name as long as the description", "", "ARROZ BRANCO " + std::string(67, 'X'), EntryField::Produto},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.warnings.clear();
    // An empty description marks a case for the code field; the others go through the description
    // field.
    if (c.description.empty())
      EnterCode(c.code);
    else
      EnterDescription(c.description);
    EXPECT_EQ(prompter.warnings, std::vector<std::string>{"Produto não Localizado!"});
    EXPECT_EQ(screen.TakeFocusRequest(), c.focus);
  }
  EXPECT_EQ(ErrorLogText(), "");
  EXPECT_TRUE(prompter.errors.empty());
  EXPECT_EQ(Items().RowCount(), 0u);
}

// The search ignores accents, but the entry then shows the stored description with them. The focus
// moves on to the quantity because a product found by its description isn't sold at once.
TEST_F(SaleScreenTest, ADescriptionTypedWithoutItsAccentsIsFound) {
  EnterDescription("CAFE TORRADO E MOIDO SOLAR 250G");
  EXPECT_EQ(screen.entrada.produto, "CAFÉ TORRADO E MOÍDO SOLAR 250G");
  EXPECT_EQ(screen.entrada.codigo, "50");
  EXPECT_EQ(screen.TakeFocusRequest(), EntryField::Quantidade);
  EXPECT_TRUE(prompter.warnings.empty());
}

// The byte 0xFF can't occur in UTF-8 text. The lookup has to report its own message for it, so the
// log is searched for that constant besides the title of the failed operation.
TEST_F(SaleScreenTest, BytesThatAreNoTextAreRefusedWithAClearMessage) {
  EnterCode("789\xFF");
  EXPECT_NE(ErrorLogText().find("Erro Usuario [Falha Consulta ID Produto]"), std::string::npos);
  EXPECT_NE(ErrorLogText().find(kInvalidSearchText), std::string::npos) << ErrorLogText();
  EXPECT_EQ(Items().RowCount(), 0u);
}

// This is the label 2001230015907 with its digit 3 replaced by a letter. It still has the length
// and the first digit of a label, so it is taken as one, and the failure is logged as a failed
// lookup without selling anything.
TEST_F(SaleScreenTest, LettersInALabelFailTheLookup) {
  EnterCode("20012A0015907");
  EXPECT_NE(ErrorLogText().find("Erro Usuario [Falha Consulta ID Produto]"), std::string::npos);
  EXPECT_EQ(Items().RowCount(), 0u);
}

// Settings that were not read show as zero in the result, which is how the loop tells the two
// outcomes apart. Either text can cause the reading, so a label in the description counts even
// when the code is a plain "1".
TEST_F(SaleScreenTest, LabelSettingsAreReadOnlyForATextShapedLikeALabel) {
  const SaleSettings stored = LerConfiguracaoVenda(connection);
  // A stored value of zero would look the same as a setting that was not read, and the cases that
  // expect a reading would prove nothing.
  ASSERT_GT(stored.vlrEtiqueta, 0);
  struct Case {
    const char* code;
    const char* description;
    bool read;
  };
  const Case cases[] = {
      {"7891007000017", "", false},   // a bar code
      {"1", "", false},               // an internal code
      {"300123001590", "", false},    // 12 characters, but "3" first
      {" 2001230015907 ", "", true},  // a label, blanks around
      {"1", "100123001590", true},    // the description is a label
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " / " + c.description);
    const SaleSettings settings = LerConfiguracaoEtiqueta(connection, {c.code, c.description});
    EXPECT_EQ(settings.vlrEtiqueta, c.read ? stored.vlrEtiqueta : 0);
    EXPECT_EQ(settings.codigoEtiqueta, c.read ? stored.codigoEtiqueta : 0);
  }
}

// Product 908 costs 20.00: the 10 % client pays 18.00 and the special reseller the counter price
// of 15.00. Product 907 is on promotion and comes to 12.00 for the consumer and the reseller
// alike, so the promotion goes before the counter price. A sale without a client is priced like
// one for the consumer.
TEST_F(SaleScreenTest, PriceRulesOfTheSaleClient) {
  struct Case {
    const char* name;
    std::optional<int> client;
    const char* code;
    const char* price;
    bool promoPanel;
  };
  const Case cases[] = {
      {"consumer", 1, "908", "20", false},
      {"10 % client", 10, "908", "18", false},
      {"special reseller: counter price", 11, "908", "15", false},
      {"promotion for the consumer", 1, "907", "12", true},
      {"promotion for the special reseller", 11, "907", "12", true},
      {"no client", std::nullopt, "908", "20", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen.codCliente = c.client;
    screen.preencher_produto(Product(c.code));
    EXPECT_EQ(screen.entrada.valor, Money(c.price));
    // The last case returns to 908 right after two promotion products, so it also shows that the
    // panel and the highlight are switched off again.
    EXPECT_EQ(screen.pnlPromoVisivel, c.promoPanel);
    // The description is red and bold for a product on promotion only, not for the ones after it.
    EXPECT_EQ(screen.produtoDestacado, c.promoPanel);
    if (c.promoPanel) {
      EXPECT_EQ(screen.promocoes(0, "TPRO_VLR_PROMOCAO").AsCurrency(), Money("11"));
    }
  }
}

// The item takes the product the lookup found, its cost included: the product is not read
// again, so a row another connection changed, restored or even removed meanwhile never
// makes a product just found "não encontrado".
TEST_F(SaleScreenTest, AnItemIsRecordedWithTheProductItsLookupFound) {
  const ProductRow product = Product("908");
  screen.preencher_produto(product);
  screen.entrada.codigo = "908";
  // The row disappears between the lookup and the insertion. If incluir_item read the product
  // again, it would find nothing, and the cost of 9.5 checked below could not be stored.
  connection.Execute("DELETE FROM produto WHERE pro_cod_interno = ?", {"908"});
  screen.incluir_item();
  EXPECT_TRUE(prompter.errors.empty()) << prompter.errors.front();
  ASSERT_EQ(Items().RowCount(), 1u);
  EXPECT_EQ(Items()(0, "PRO_ID").AsInteger(), product.proId);
  EXPECT_EQ(Items()(0, "ICU_VLR_CUSTO").AsDouble(), 9.5);
}

// The description field and the product panel show a description as one line of plain text,
// whatever it holds; the item sold keeps the product's description as stored.
TEST_F(SaleScreenTest, TheFieldsShowTheDescriptionAsOneLineOfPlainText) {
  saletest::AddOddProducts(connection);
  // One item is sold per round and none is removed, so the description at index `row` of the
  // screen's items belongs to the product of the same round.
  for (std::size_t row = 0; row < saletest::OddDescriptions().size(); ++row) {
    const saletest::OddDescription& odd = saletest::OddDescriptions()[row];
    SCOPED_TRACE(odd.name);
    screen.entrada.codigo = saletest::OddProductCode(row);
    screen.preencher_produto(Product(screen.entrada.codigo.c_str()));
    EXPECT_EQ(screen.entrada.produto, odd.shown);
    EXPECT_EQ(screen.entrada.lblProduto, odd.shown);
    // The shown text can differ from the stored one, and leaving the field searches with the shown
    // text. Without this round trip, just passing through the field could lose the product or pick
    // another.
    screen.edtProdutoExit();  // the field left as it shows the product finds that product again
    EXPECT_EQ(screen.entrada.codigo, saletest::OddProductCode(row));
    EXPECT_EQ(screen.entrada.produto, odd.shown);
    screen.edtVlr_ProdutoEnter();
    ASSERT_EQ(screen.itens.RowCount(), row + 1);
    EXPECT_EQ(screen.itens(row, "PRO_DESCRICAO").AsString(), odd.stored);
  }
  EXPECT_TRUE(prompter.errors.empty());
  EXPECT_TRUE(prompter.warnings.empty()) << prompter.warnings[0];
}

// Follows one total through sales, a return and a discount: 20.00 + 16.20 = 36.20, plus 12.00 =
// 48.20, minus 2 x 12.00 = 24.20, minus 5.00 = 19.20.
TEST_F(SaleScreenTest, InsertionRowsAndTheRunningTotal) {
  screen.entrada.codigo = "908";
  screen.edtCod_ProdutoExit();  // 20.00, sold at once
  screen.entrada.codigo = "1";
  screen.edtCod_ProdutoExit();  // 16.20
  EXPECT_EQ(screen.total, Money("36.2"));
  EXPECT_EQ(Items()(0, "ICU_VLR_CUSTO").AsDouble(), 9.5);

  EnterDescription("CAFE ESPECIAL PROMO");
  screen.entrada.quantidade = 0;
  screen.incluir_item();  // quantity 0 stores 1
  EXPECT_EQ(Items()(2, "ICU_QTD_PRODUTO").AsDouble(), 1.0);
  EXPECT_EQ(screen.total, Money("48.2"));

  // In return mode the operator still types a positive quantity and the insertion stores it
  // negated, so 2 becomes -2. Switching the mode on is not enough for verificar_ItemDevolucao: it
  // turns true once a returned item is in the sale.
  screen.Devoluo1Click();
  EXPECT_TRUE(screen.ModoDevolucao());
  EXPECT_FALSE(screen.verificar_ItemDevolucao());
  EnterDescription("CAFE ESPECIAL PROMO");
  screen.entrada.quantidade = 2;
  screen.edtVlr_ProdutoEnter();
  EXPECT_EQ(Items()(3, "ICU_QTD_PRODUTO").AsDouble(), -2.0);
  EXPECT_EQ(screen.total, Money("24.2"));
  EXPECT_TRUE(screen.verificar_ItemDevolucao());

  // The discount is set directly on the screen, so the total has to be recalculated by hand before
  // it shows.
  screen.totalDesconto = Money("5");
  screen.calcular_total();
  EXPECT_EQ(screen.total, Money("19.2"));
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(SaleScreenTest, ReturnModeTogglesAndEndsWithANewSale) {
  screen.Devoluo1Click();
  EXPECT_TRUE(screen.ModoDevolucao());
  screen.Devoluo1Click();
  EXPECT_FALSE(screen.ModoDevolucao());
  // Switching the mode off leaves the message text in place, so the text says nothing about the
  // current mode; ModoDevolucao does.
  EXPECT_EQ(screen.lblmsgUsuario, "MODO DEVOLUÇÃO ATIVO");
  screen.Devoluo1Click();
  screen.iniciar_venda();
  EXPECT_FALSE(screen.ModoDevolucao());
}

// The three conditions are asked in a fixed order: items first, then the operator's answer, then
// the authorisation. A refusal at one stage must keep the later ones from being asked, which the
// counts of questions and authorisations show.
TEST_F(SaleScreenTest, F12CancelsOnlyWithItemsAnswerAndAuthorisation) {
  int authorisations = 0;
  bool granted = false;
  // The lambda captures by reference, so each step changes the supervisor's answer by assigning
  // `granted`. The counter adds up over the whole test and is not reset between steps.
  screen.liberar_cancelar_venda = [&] {
    ++authorisations;
    return granted;
  };
  screen.btnF12Click();  // no items: not even the question
  EXPECT_TRUE(prompter.questions.empty());

  EnterCode("1");
  const int sale = screen.venda.cupId;
  struct Step {
    bool answer;
    bool grant;
    int authorisations;
  };
  // Answering no must not reach the supervisor even though he would agree, so the count stays 0.
  // Answering yes with the release refused raises it to 1. Both leave the sale, its item and its
  // status as they were.
  for (const Step& step : {Step{false, true, 0}, Step{true, false, 1}}) {
    prompter.answer = step.answer;
    granted = step.grant;
    screen.btnF12Click();
    EXPECT_EQ(authorisations, step.authorisations);
    EXPECT_EQ(screen.venda.cupId, sale);
    EXPECT_EQ(screen.itens.RowCount(), 1u);
    EXPECT_TRUE(connection.Execute("SELECT cup_status FROM nfce WHERE cup_id = ?", {sale})(0, "CUP_STATUS").IsNull());
  }

  prompter.answer = true;
  granted = true;
  screen.btnF12Click();
  // Three questions for four clicks: the first click, without items, asked none.
  EXPECT_EQ(prompter.questions, (std::vector<std::string>(3, "Deseja Cancelar a Venda Atual?")));
  const db::ResultSet cancelled =
      connection.Execute("SELECT cup_status, cup_pedido, cli_id FROM nfce WHERE cup_id = ?", {sale});
  EXPECT_EQ(cancelled(0, "CUP_STATUS").AsString(), "Cancelado");
  EXPECT_EQ(cancelled(0, "CUP_PEDIDO").AsInteger(), sale);
  // Cancelling changes the status of the sale but keeps its item rows. The screen goes straight on
  // to a new sale with a higher id, no items and a zero total.
  EXPECT_EQ(connection.Execute("SELECT COUNT(*) AS n FROM item_nfce WHERE cup_id = ?", {sale})(0, "N").AsInteger(), 1);
  EXPECT_GT(screen.venda.cupId, sale);
  EXPECT_FALSE(screen.TemItens());
  EXPECT_EQ(screen.total, util::Currency());
}

TEST_F(SaleScreenTest, EscClosesOnlyAnEmptySaleAndOnlyAfterTheQuestion) {
  screen.popFecharClick();
  EXPECT_TRUE(screen.TakeCloseRequest());
  // Taking the close request clears it, so one request closes the form once.
  EXPECT_FALSE(screen.TakeCloseRequest());
  prompter.answer = false;
  EXPECT_FALSE(screen.FormClose());
  prompter.answer = true;
  EXPECT_TRUE(screen.FormClose());
  EXPECT_EQ(prompter.questions, (std::vector<std::string>(2, "Fechar Tela do PDV?")));

  EnterCode("1");
  screen.popFecharClick();
  EXPECT_FALSE(screen.TakeCloseRequest());
  EXPECT_FALSE(screen.FormClose());
  EXPECT_EQ(prompter.questions.size(), 2u);  // refused without a question
}

// The cases share one entry, so their order matters: the two refused amounts must leave the
// 1234.50 of the case before them. The comma is the decimal mark and the point separates
// thousands, and text without digits counts as zero.
TEST_F(SaleScreenTest, ATypedPriceBeyondMoneyIsRefusedAndKeepsThePriceBefore) {
  struct Case {
    const char* typed;
    bool accepted;
    const char* price;  // entrada.valor afterwards
  };
  const Case cases[] = {
      {"7,50", true, "7.5"},
      {"1.234,5", true, "1234.5"},
      {"999999999999999", false, "1234.5"},
      {"922337203685478", false, "1234.5"},  // one past the largest amount of money
      {"922337203685477", true, "922337203685477"},
      {"", true, "0"},
      {",", true, "0"},
  };
  // Takes the focus request left by the start of the sale; otherwise the first accepted price
  // would not find None below.
  screen.TakeFocusRequest();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    prompter.warnings.clear();
    EXPECT_EQ(screen.SetTypedPrice(c.typed), c.accepted);
    EXPECT_EQ(screen.entrada.valor, Money(c.price));
    if (c.accepted) {
      EXPECT_TRUE(prompter.warnings.empty());
      EXPECT_EQ(screen.TakeFocusRequest(), EntryField::None);
    } else {
      EXPECT_EQ(prompter.warnings, std::vector<std::string>{kValorForaDoLimite});
      EXPECT_EQ(screen.TakeFocusRequest(), EntryField::Valor);
    }
  }
  EXPECT_TRUE(prompter.errors.empty());
}

// The trigger fires on UPDATE, not on INSERT, so the item row already exists when the exception
// comes. An empty table afterwards proves that the insertion and the steps after it are undone
// together.
TEST_F(SaleScreenTest, AFailureInsideTheInsertionLeavesNoRow) {
  connection.Execute("CREATE EXCEPTION E_TESTE 'falha no meio da inclusao'");
  connection.Execute(
      "CREATE TRIGGER ITEM_NFCE_TESTE FOR ITEM_NFCE BEFORE UPDATE AS BEGIN "
      "IF (NEW.PRO_ID = 908) THEN EXCEPTION E_TESTE; END");
  EnterCode("908");
  EXPECT_NE(ErrorLogText().find("Erro Usuario [Falha Incluir Item]"), std::string::npos);
  EXPECT_EQ(connection.Execute("SELECT COUNT(*) AS n FROM item_nfce")(0, "N").AsInteger(), 0);
}

// The insertions of the two connections alternate, so an item id or sale taken from the wrong
// checkout would show as a foreign product or quantity. Sale A gets products 1 to 5 with quantity
// 1, sale B products 101 to 105 with quantity 2.
TEST(SaleItems, ConcurrentCheckoutsNeverTouchEachOthersRows) {
  testsupport::FirebirdDb database({testsupport::FirebirdDb::DemoScript()});
  db::Connection a, b;
  a.Open(database.Params());
  b.Open(database.Params());
  const SaleRecord saleA = AbrirVenda(a, 1, std::nullopt);
  const SaleRecord saleB = AbrirVenda(b, 2, std::nullopt);
  for (int i = 1; i <= 5; ++i) {
    InserirItem(a, {saleA.cupId, saleA.cupPedido, i, util::Currency::FromInt(i), 1});
    InserirItem(b, {saleB.cupId, saleB.cupPedido, 100 + i, util::Currency::FromInt(100 + i), 2});
  }
  for (const auto& [sale, first, quantity] : {std::tuple{saleA, 1, 1.0}, std::tuple{saleB, 101, 2.0}}) {
    // Both sales are read through connection `a`, so the rows of sale B are visible here because
    // `b` has committed them.
    const db::ResultSet items = CarregarItensVenda(a, sale.cupId);
    ASSERT_EQ(items.RowCount(), 5u);
    for (std::size_t row = 0; row < items.RowCount(); ++row) {
      EXPECT_EQ(items(row, "PRO_ID").AsInteger(), first + static_cast<int>(row));
      EXPECT_EQ(items(row, "ICU_QTD_PRODUTO").AsDouble(), quantity);
    }
  }
}

}  // namespace
