// Amounts typed by the operator.
#include "app/core/sale/typed_amount.h"

#include <gtest/gtest.h>

namespace {

TEST(TypedAmount, ReadsAPtBrNumberWithFourDecimals) {
  struct Case {
    const char* typed;
    const char* amount;  // nullptr: beyond money
  };
  // "0,00005" has to round up to 0.0001, and "1e999" reads as 0 like any other text that is no
  // number, while the twenty nines are a number and give nothing.
  const Case cases[] = {
      {"10", "10"},
      {"2,5", "2.5"},
      {"1.234,56", "1234.56"},
      {" 7,25 ", "7.25"},
      {"0,00005", "0.0001"},
      {"-5", "-5"},
      {"dez", "0"},
      {"", "0"},
      {"1e999", "0"},
      {"99999999999999999999", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::optional<util::Currency> amount = app::LerValorDigitado(c.typed);
    // A mismatch ends the test here, so the dereference below never meets an empty optional.
    ASSERT_EQ(amount.has_value(), c.amount != nullptr);
    if (c.amount) {
      EXPECT_EQ(*amount, util::Currency::Parse(c.amount));
    }
  }
}

}  // namespace
