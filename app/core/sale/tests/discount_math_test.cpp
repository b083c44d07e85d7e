// The discounts' arithmetic and limits, without the database.
#include "app/core/sale/discount_math.h"

#include <gtest/gtest.h>

namespace {

using app::TipoDesconto;

// Going through text gives exact decimal amounts, with no binary rounding in the expected values.
util::Currency Money(const char* text) { return util::Currency::Parse(text); }

// The two kinds have different lower limits: an amount of 0 is accepted and leaves the price at
// 20, while 0.005 % is refused. Item results keep four decimals: 33.3333 % of 16.2 is 5.3999946,
// which becomes 5.4 and leaves 10.8.
TEST(DiscountMath, ItemDiscountWithinItsLimits) {
  struct Case {
    const char* name;
    const char* price;
    TipoDesconto tipo;
    const char* typed;
    const char* newPrice;  // nullptr: out of the limits, nothing changes
    const char* perUnit;
    // Stays 0 for an amount instead of being worked back: 1.25 off 20 expects 0, not 6.25.
    const char* percentage;
  };
  const Case cases[] = {
      {"10 % of 20.00", "20", TipoDesconto::Percentual, "10", "18", "2", "10"},
      {"a further 10 % applies to the reduced price", "18", TipoDesconto::Percentual, "10", "16.2", "1.8", "10"},
      {"100 %", "20", TipoDesconto::Percentual, "100", "0", "20", "100"},
      {"the smallest percentage", "20", TipoDesconto::Percentual, "0.01", "19.998", "0.002", "0.01"},
      {"percentages to four decimals", "16.2", TipoDesconto::Percentual, "33.3333", "10.8", "5.4", "33.3333"},
      {"below 0.01 %", "20", TipoDesconto::Percentual, "0.005", nullptr, nullptr, nullptr},
      {"above 100 %", "20", TipoDesconto::Percentual, "150", nullptr, nullptr, nullptr},
      {"a negative percentage", "20", TipoDesconto::Percentual, "-10", nullptr, nullptr, nullptr},
      {"an amount", "20", TipoDesconto::Valor, "1.25", "18.75", "1.25", "0"},
      {"the whole price", "20", TipoDesconto::Valor, "20", "0", "20", "0"},
      {"an amount of 0", "20", TipoDesconto::Valor, "0", "20", "0", "0"},
      {"more than the price", "20", TipoDesconto::Valor, "25", nullptr, nullptr, nullptr},
      {"a negative amount would raise the price", "20", TipoDesconto::Valor, "-5", nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<app::DescontoItem> desconto = app::CalcularDescontoItem(Money(c.price), c.tipo, Money(c.typed));
    // Must be an ASSERT: the lines below dereference the result, which is undefined for an empty
    // optional.
    ASSERT_EQ(desconto.has_value(), c.newPrice != nullptr);
    // A refused row holds null pointers, which must not reach Money.
    if (!c.newPrice) continue;
    EXPECT_EQ(desconto->vlrProduto, Money(c.newPrice));
    EXPECT_EQ(desconto->vlrDesconto, Money(c.perUnit));
    EXPECT_EQ(desconto->perDesconto, Money(c.percentage));
  }
}

// The old price is rebuilt as 16.2 + 1.8 = 18, so only the recorded discount comes back. After two
// cuts, 20 to 18 to 16.2, the result is 18 and not 20.
TEST(DiscountMath, ZeroingGivesTheRecordedDiscountBack) {
  const app::DescontoItem zerado = app::ZerarDescontoItem(Money("16.2"), Money("1.8"));
  EXPECT_EQ(zerado.vlrProduto, Money("18"));
  EXPECT_EQ(zerado.vlrDesconto, util::Currency());
  EXPECT_EQ(zerado.perDesconto, util::Currency());
}

TEST(DiscountMath, TotalDiscountToTheCentWithinItsLimits) {
  struct Case {
    const char* name;
    const char* total;
    TipoDesconto tipo;
    const char* typed;
    const char* discount;  // nullptr: out of the limits
  };
  const Case cases[] = {
      {"10 % of 100.00", "100", TipoDesconto::Percentual, "10", "10"},
      {"a further 10 % is taken on the net total", "90", TipoDesconto::Percentual, "10", "9"},
      {"a percentage rounded to the cent", "91", TipoDesconto::Percentual, "33.333", "30.33"},
      {"half a cent rounds away from zero", "10.5", TipoDesconto::Percentual, "5", "0.53"},
      {"an amount rounded to the cent", "91", TipoDesconto::Valor, "12.345", "12.35"},
      {"the whole total", "91", TipoDesconto::Valor, "91", "91"},
      {"more than the total", "91", TipoDesconto::Valor, "91.01", nullptr},
      {"a negative amount", "91", TipoDesconto::Valor, "-5", nullptr},
      {"below 0.01 %", "91", TipoDesconto::Percentual, "0", nullptr},
      {"above 100 %", "91", TipoDesconto::Percentual, "100.01", nullptr},
  };
  for (const Case& c : cases) {
    // The rows share the same assertions, so the trace tells which one failed.
    SCOPED_TRACE(c.name);
    // The function returns the discount itself, not the reduced total.
    const std::optional<util::Currency> desconto = app::CalcularDescontoTotal(Money(c.total), c.tipo, Money(c.typed));
    ASSERT_EQ(desconto.has_value(), c.discount != nullptr);
    if (c.discount) {
      EXPECT_EQ(*desconto, Money(c.discount));
    }
  }
}

}  // namespace
