// Rules of the sale screen that need no database: scale labels, prices, stock checks,
// the sale total and the code texts of the lookups.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/core/sale/price_rules.h"
#include "app/core/sale/product_lookup.h"
#include "app/core/sale/sale_items.h"
#include "app/core/sale/scale_label.h"
#include "app/core/sale/stock_decision.h"

namespace {

// Tests the sale's calculations and decisions as plain functions, with literal inputs and no
// database. Most tests walk a table of cases and name the case in SCOPED_TRACE, so a failure tells
// which row broke. Amounts are written as text and parsed into Currency, which keeps binary
// rounding out of the expected values. The stock check gets the stock through a callback, so the
// test supplies the figure and can count how often it is asked for.
util::Currency Money(const char* text) { return util::Currency::Parse(text); }

// A label is one leading digit, c digits of code, v digits of price in cents and an optional check
// digit. With c = 5 and v = 6, "2001230015907" splits into 2, 00123, 001590 and 7: code "123"
// without its zeros, and 1590 cents. With c = 4 and v = 7, "2123450000995" gives 1234 and 5000099.
TEST(ScaleLabel, DecodesOnlyTextsShapedAsLabels) {
  struct Case {
    const char* text;
    int c, v;
    bool label;
    const char* code;
    long long cents;
  };
  const Case cases[] = {
      {"2001230015907", 5, 6, true, "123", 1590},
      {"1000070012345", 5, 6, true, "7", 1234},
      {"200123001590", 5, 6, true, "123", 1590},       // 12 characters, no check digit
      {"3001230015907", 5, 6, false, "", 0},           // first character neither 1 nor 2
      {"2001230015907", 5, 0, false, "", 0},           // v = 0 switches labels off
      {"20012300159", 5, 6, false, "", 0},             // 11 characters
      {"7891007000017", 5, 6, false, "", 0},           // an EAN-13 bar code
      {"2123450000995", 4, 7, true, "1234", 5000099},  // other layout
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // IsScaleLabel sees only v and not c, and must agree with DecodeScaleLabel on what counts as a
    // label.
    EXPECT_EQ(IsScaleLabel(c.text, c.v), c.label);
    const auto decoded = DecodeScaleLabel(c.text, c.c, c.v);
    ASSERT_EQ(decoded.has_value(), c.label);
    if (!decoded) continue;
    EXPECT_EQ(decoded->code, c.code);
    EXPECT_EQ(decoded->priceCents, c.cents);
  }
}

// Both texts have the length and the first digit of a label, so they are not turned away as other
// codes are. The letter is met when the digits are read: in the code "0A123" or in the price
// "0X1590".
TEST(ScaleLabel, LettersInTheCodeOrPriceAreAnError) {
  EXPECT_THROW(DecodeScaleLabel("20A1230015907", 5, 6), std::runtime_error);
  EXPECT_THROW(DecodeScaleLabel("2001230X15907", 5, 6), std::runtime_error);
}

TEST(PriceRules, ClientDiscountCounterPriceAndPromotionInOrder) {
  struct Case {
    const char* name;
    ProductPrices product;
    ClientTerms client;
    const char* price;
  };
  // The values are the normal price, the counter price, the promotion flag and the promotional
  // price. An empty price means that there is none.
  const ProductPrices normal{Money("20"), Money("15"), false, {}};
  const ProductPrices promo{Money("20"), Money("15"), true, Money("12")};
  const ProductPrices flagOnly{Money("20"), Money("15"), true, {}};
  const ProductPrices noCounter{Money("20"), {}, false, {}};
  // The later rule wins: 20 less 10% is 18, a special reseller gets 15 instead, and a promotion at
  // 12 replaces either. In the last row 5.15 less 10% is 4.635, which rounding to cents would
  // lose.
  const Case cases[] = {
      {"no client terms", normal, {}, "20"},
      {"10% client", normal, {Money("10"), "CONSUMIDOR FINAL"}, "18"},
      {"10% special reseller takes the counter price", normal, {Money("10"), "REVENDA ESPECIAL"}, "15"},
      {"special reseller without counter price keeps the discount", noCounter, {Money("10"), "REVENDA ESPECIAL"}, "18"},
      {"promotion for everyone", promo, {}, "12"},
      {"promotion over the discount", promo, {Money("10"), ""}, "12"},
      {"promotion over the counter price", promo, {Money("10"), "REVENDA ESPECIAL"}, "12"},
      {"promotion flag without a price keeps the earlier price", flagOnly, {Money("10"), ""}, "18"},
      {"discount kept to four decimals", {Money("5.15"), {}, false, {}}, {Money("10"), ""}, "4.635"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PriceRules::unitPrice(c.product, c.client), Money(c.price));
  }
}

// The stock is compared exactly but shown in two ways. 2.9999 is short of 3, yet the panel rounds
// it to 3,00 while the error text keeps 2,9999. The quantity is first taken to four decimals, so
// 3.00004 becomes 3.0000 and a stock of 3 is enough.
TEST(StockDecision, TableOfStockAndSettings) {
  struct Case {
    const char* name;
    StockSettings settings;
    const char* stock;
    double quantity;
    bool accepted;
    const char* panel;
    const char* error;
  };
  const Case cases[] = {
      {"query off, both settings on", {false, true, true}, "0", 3, true, "", ""},
      {"stock equal to quantity", {true, true, true}, "3", 3, true, "", ""},
      {"short, no setting", {true, false, false}, "2.9999", 3, true, "", ""},
      {"short, warn only",
       {true, true, false},
       "2.9999",
       3,
       true,
       "123 PRODUTO SEM ESTOQUE! DISPONIVEL APENAS [3,00]",
       ""},
      {"short, blocking",
       {true, false, true},
       "2.9999",
       3,
       false,
       "123 PRODUTO SEM ESTOQUE! DISPONIVEL APENAS [3,00]",
       "PRODUTO SEM ESTOQUE! DISPONIVEL APENAS [2,9999]"},
      {"nothing in stock, blocking",
       {true, true, true},
       "0",
       1,
       false,
       "123 PRODUTO SEM ESTOQUE! DISPONIVEL APENAS [0,00]",
       "PRODUTO SEM ESTOQUE! DISPONIVEL APENAS [0]"},
      {"quantity taken to four decimals", {true, false, true}, "3", 3.00004, true, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int asked = 0;
    const EntryVerdict verdict = verificar_estoque({"123", c.quantity, Money("5")}, c.settings, [&] {
      ++asked;
      return Money(c.stock);
    });
    // With the query switched off the stock must not be read at all, and the warn and block
    // settings then have no effect.
    EXPECT_EQ(asked, c.settings.consultaEstoque ? 1 : 0);
    EXPECT_EQ(verdict.accepted, c.accepted);
    EXPECT_EQ(verdict.panelText, c.panel);
    EXPECT_EQ(verdict.errorText, c.error);
    EXPECT_EQ(verdict.warningText, "");
  }
}

TEST(StockDecision, EntryChecksAfterTheStock) {
  struct Case {
    ItemEntry item;
    const char* warning;
  };
  // Negative values are what is refused: zero for both quantity and price passes, as the last row
  // shows. A code of blanks counts as missing.
  const Case cases[] = {
      {{"123", -1, Money("5")}, "Quantidade NÃO Informada!"},
      {{"  ", 1, Money("5")}, "Produto NÃO Informado!"},
      {{"123", 1, Money("-0.01")}, "Valor do Produto NÃO Informado!"},
      {{"123", 0, Money("0")}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    const EntryVerdict verdict = verificar_estoque(c.item, {}, [] { return util::Currency(); });
    EXPECT_EQ(verdict.accepted, std::string(c.warning).empty());
    EXPECT_EQ(verdict.warningText, c.warning);
  }
}

// The rows add up in one result set: 20 less the discount of 5 is 15; then 1.23456 x 1.00 enters
// as 1.23 and gives 21.23; then the line of -2 takes 20 away and leaves 1.23.
TEST(SaleTotal, SumsEachLineRoundedToCentsLessTheDiscount) {
  db::ResultSet items({"ICU_QTD_PRODUTO", "ICU_VLR_PRODUTO"});
  items.AddRow({2.0, 10.0});
  EXPECT_EQ(SomarTotalItens(items, Money("5")), Money("15"));
  items.AddRow({1.23456, 1.0});
  EXPECT_EQ(SomarTotalItens(items, {}), Money("21.23"));
  items.AddRow({-2.0, 10.0});
  EXPECT_EQ(SomarTotalItens(items, {}), Money("1.23"));
}

TEST(SaleTotal, WeighedLinesRoundUpEachOnItsOwn) {
  // 0.335 kg x 3.00 is 1.005 a line: 1.01 each, as the invoice's lines give, so three of
  // them are due as 3.03 and not as the 3.015 of the unrounded sum.
  db::ResultSet items({"ICU_QTD_PRODUTO", "ICU_VLR_PRODUTO"});
  for (int i = 0; i < 3; ++i) items.AddRow({0.335, 3.0});
  EXPECT_EQ(SomarTotalItens(items, {}), Money("3.03"));
  // A negative line rounds away from zero, -1.005 to -1.01, so it cancels the same line sold.
  EXPECT_EQ(app::LineTotal(Money("-0.335"), Money("3")), Money("-1.01"));
}

TEST(LookupTexts, ZeroRuleAndNumbers) {
  // Only leading zeros go: the last one of "1230" stays. A text made of zeros alone becomes empty,
  // not "0".
  EXPECT_EQ(CodigoSemZeros("0000012"), "12");
  EXPECT_EQ(CodigoSemZeros("000000001230"), "1230");
  EXPECT_EQ(CodigoSemZeros("0000"), "");
  // A comma is the decimal sign and a dot may group thousands, but "3.5" with a dot is read as a
  // number too.
  for (const char* number : {"12", "7891007000017", "1.234,56", "7,5", "3.5"})
    EXPECT_TRUE(LeComoNumero(number)) << number;
  // The whole text has to be a number: digits inside other text, as in "12A", do not count, and
  // neither does an empty text.
  for (const char* text : {"ARROZ", "TV 32\"", "12A", ""}) EXPECT_FALSE(LeComoNumero(text)) << text;
}

}  // namespace
