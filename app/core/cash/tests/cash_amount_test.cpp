// The amounts and note counts typed in the cash boxes: read as a Brazilian writes them,
// nothing for an amount without a number, a count only a whole number of zero or more as
// typed, and refusals that say why, "Valor inválido" beyond the cash columns.
#include "app/core/cash/cash_amount.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace {

// The tail of a refusal; the text as typed, in single quotes, goes before it.
constexpr const char* kComoEscrever =
    " não é um valor: o ponto separa os milhares (1.500) e a vírgula, os centavos (1,50)";

// A text typed in a box and what a reader makes of it.
struct Case {
  const char* name;
  const char* text;
  std::optional<std::string> read;  // the value read; else refused with `refusal`, or nothing when empty too
  std::string refusal;
};

// Runs every case through one reader. A case passes by returning the expected value, by returning
// nothing when both `read` and `refusal` are empty, or by throwing CashAmountRefused with exactly
// the expected message.
void ExpectReadings(std::optional<util::Currency> (*reader)(std::string_view), std::span<const Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      const std::optional<util::Currency> value = reader(c.text);
      // Reaching this point means the reader did not refuse, so a case that expects a refusal
      // fails here.
      EXPECT_TRUE(c.refusal.empty()) << "read";
      // The expected value goes through Currency::Parse, which takes a dot for the decimals, hence
      // "1500.5" for the typed "1.500,5".
      EXPECT_EQ(value, c.read ? std::optional(util::Currency::Parse(*c.read)) : std::nullopt);
    } catch (const app::CashAmountRefused& e) {
      // When a case expects no refusal its text is empty, so an unexpected one fails here and
      // shows its message.
      EXPECT_EQ(e.what(), c.refusal);
    }
  }
}

TEST(CashAmount, TypedTextsGiveAnAmountNothingOrARefusal) {
  // A dot counts only when three digits follow it: "1.500" is 1500, while "1.50" is refused
  // instead of being guessed as 1,50 or 150. Text with no number gives nothing, but "12abc" is
  // refused. The limit is 9.999.999.999.999,99 in either sign, so 10.000.000.000.000 is one cent
  // too much.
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
  ExpectReadings(app::LerValorCaixa, cases);
}

TEST(CashAmount, ANoteCountIsAWholeNumberOfZeroOrMore) {
  const std::string naoInteiro = " não é uma quantidade de cédulas: digite um número inteiro, 0 ou mais";
  // Unlike an amount, an empty count is refused. The fraction must be judged on the typed text: at
  // four decimals "0,99999" would become 1 and "3,00001" would become 3, and both would pass as
  // whole. The message quotes the text without its outer blanks, so " -1 " appears as '-1'.
  const Case cases[] = {
      {"a count", " 3 ", "3", ""},
      {"a thousand notes", "1.000", "1000", ""},
      {"none", "0", "0", ""},
      {"a whole number with a comma", "2,00", "2", ""},
      {"left empty", " ", std::nullopt, "Informe a quantidade de cédulas: digite um número inteiro, 0 ou mais"},
      {"no number at all", "abc", std::nullopt, "'abc'" + naoInteiro},
      {"half a note", "1,5", std::nullopt, "'1,5'" + naoInteiro},
      {"a ten-thousandth of a note", "7,0001", std::nullopt, "'7,0001'" + naoInteiro},
      {"a fraction four decimals would round to a note", "0,99999", std::nullopt, "'0,99999'" + naoInteiro},
      {"a fraction four decimals would round away", "3,00001", std::nullopt, "'3,00001'" + naoInteiro},
      {"a negative count", " -1 ", std::nullopt, "'-1'" + naoInteiro},
      {"written neither way", "1.50", std::nullopt, std::string("'1.50'") + kComoEscrever},
  };
  // The lambda wraps the count in an optional to match the reader's signature; having no captures,
  // it converts to the function pointer.
  ExpectReadings([](std::string_view text) { return std::optional(app::LerQuantidadeCedulas(text)); }, cases);
}

TEST(CashAmount, NotesCountedBeyondTheColumnAreRefused) {
  EXPECT_EQ(app::CheckedCashAmount(util::Currency::FromInt(3), 20), util::Currency::FromInt(60));
  EXPECT_EQ(app::CheckedCashAmount(util::Currency::Parse("99999999999.99"), 100),
            util::Currency::Parse("9999999999999"));
  // Both counts would fit the column by themselves; it is the product that is refused. The first
  // gives 10.000.000.000.000, one cent past the largest amount.
  for (const char* count : {"100000000000", "9999999999999"}) {
    SCOPED_TRACE(count);
    EXPECT_THROW(app::CheckedCashAmount(util::Currency::Parse(count), 100), app::CashAmountRefused);
  }
}

}  // namespace
