// The amounts typed in the cash boxes: read as a Brazilian writes them, nothing for a text
// without a number, and refusals that say why, "Valor inválido" beyond the cash columns.
#include "app/core/cash/cash_amount.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr const char* kComoEscrever =
    " não é um valor: o ponto separa os milhares (1.500) e a vírgula, os centavos (1,50)";

TEST(CashAmount, TypedTextsGiveAnAmountNothingOrARefusal) {
  struct Case {
    const char* name;
    const char* text;
    std::optional<std::string> amount;  // read; else refused with `refusal`, or nothing when empty too
    std::string refusal;
  };
  const Case cases[] = {
      {"dot between thousands", "1.500", "1500", ""},
      {"thousands and cents", "1.500,5", "1500.5", ""},
      {"cents", "1,5", "1.5", ""},
      {"blanks and sign", " -3 ", "-3", ""},
      {"the largest amount", "9.999.999.999.999,99", "9999999999999.99", ""},
      {"the largest withdrawal of it", "-9999999999999,99", "-9999999999999.99", ""},
      {"left empty", "", std::nullopt, ""},
      {"no number at all", "abc", std::nullopt, ""},
      {"a dot that groups no thousands", "1.50", std::nullopt, std::string("'1.50'") + kComoEscrever},
      {"dots in the wrong places", "1.5.0", std::nullopt, std::string("'1.5.0'") + kComoEscrever},
      {"a number with letters", "12abc", std::nullopt, std::string("'12abc'") + kComoEscrever},
      {"a cent beyond the column", "10.000.000.000.000", std::nullopt, "Valor inválido"},
      {"a negative beyond the column", "-10.000.000.000.000", std::nullopt, "Valor inválido"},
      {"nine hundred trillion", "900.000.000.000.000", std::nullopt, "Valor inválido"},
      {"beyond money itself", "99999999999999999999", std::nullopt, "Valor inválido"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      const std::optional<util::Currency> amount = app::LerValorCaixa(c.text);
      EXPECT_TRUE(c.refusal.empty()) << "read";
      EXPECT_EQ(amount, c.amount ? std::optional(util::Currency::Parse(*c.amount)) : std::nullopt);
    } catch (const app::CashAmountRefused& e) {
      EXPECT_EQ(e.what(), c.refusal);
    }
  }
}

TEST(CashAmount, NotesCountedBeyondTheColumnAreRefused) {
  EXPECT_EQ(app::CheckedCashAmount(util::Currency::FromInt(3), 20), util::Currency::FromInt(60));
  EXPECT_EQ(app::CheckedCashAmount(util::Currency::Parse("99999999999.99"), 100),
            util::Currency::Parse("9999999999999"));
  for (const char* count : {"100000000000", "9999999999999"}) {
    SCOPED_TRACE(count);
    EXPECT_THROW(app::CheckedCashAmount(util::Currency::Parse(count), 100), app::CashAmountRefused);
  }
}

}  // namespace
