/*
 * Checks the number texts meant for people and the two readers that take them back. FormatFixed
 * writes a decimal point, while the BR forms group with points and write a decimal comma.
 * ParseNumberBR accepts either separator as the decimal one; ParseMoneyBR gives each a fixed
 * meaning and refuses a text that does not fit it.
 */
#include "util/number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <stdexcept>

#include "util/errors.h"
#include "util/strings.h"

TEST(NumberFormat, FixedRoundsHalfAwayOnTheDecimalForm) {
  struct Case {
    double value;
    int decimals;
    const char* want;
  };
  // The double 1.005 lies slightly below its decimal form, so rounding the binary value would give
  // 1.00; rounding the decimal form gives 1.01. A result of zero carries no sign, as -0.004 shows.
  const Case cases[] = {
      {0.125, 2, "0.13"},  {-0.125, 2, "-0.13"},    {1.005, 2, "1.01"}, {2.5, 0, "3"},
      {-0.004, 2, "0.00"}, {999.995, 2, "1000.00"}, {1e-7, 3, "0.000"}, {123456789.0, 1, "123456789.0"},
      {0.5, 3, "0.500"}};
  for (const auto& c : cases) EXPECT_EQ(util::FormatFixed(c.value, c.decimals), c.want) << c.value;
}

TEST(NumberFormat, BrazilianDisplayIgnoresTheMachineLocale) {
  // Without this locale the checks below would prove nothing, so the test stops here.
  ASSERT_NE(std::setlocale(LC_ALL, "pt_BR.UTF-8"), nullptr) << "locale pt_BR.UTF-8 is missing";
  EXPECT_EQ(util::FormatNumberBR(1234567.891, 2), "1.234.567,89");
  EXPECT_EQ(util::FormatNumberBR(1.5, 3), "1,500");
  EXPECT_EQ(util::FormatMoneyBR(util::Currency::Parse("-1234.565")), "-1.234,57");
  EXPECT_EQ(util::FormatFixed(1234.5, 2), "1234.50");
  EXPECT_EQ(util::FormatDateTimeBR(util::DateTime::Encode(2024, 3, 5, 4, 0, 1)), "05/03/2024 04:00:01");
  // An empty date shows as no text, not as 30/12/1899.
  EXPECT_EQ(util::FormatDateBR(util::DateTime()), "");
  // The locale belongs to the whole process and would otherwise stay set for later tests.
  std::setlocale(LC_ALL, "C");
}

TEST(NumberFormat, ParsesEitherSeparator) {
  EXPECT_DOUBLE_EQ(util::ParseNumberBR("1.234,56"), 1234.56);
  EXPECT_DOUBLE_EQ(util::ParseNumberBR("1,234.56"), 1234.56);
  EXPECT_DOUBLE_EQ(util::ParseNumberBR(" -3 "), -3);
  // The C library's strtod would accept nan, nan(1), inf and 0x10; this reader must not.
  for (const char* bad : {"", "abc", "1,2x", "nan", "nan(1)", "inf", "0x10"})
    EXPECT_THROW(util::ParseNumberBR(bad), util::ConvertError) << bad;
}

TEST(NumberFormat, MoneyReadsTheDotAsThousandsAndTheCommaAsCents) {
  struct Case {
    const char* text;
    const char* want;  // nullptr: refused
  };
  // A point needs one to three digits before the first group and exactly three after each point:
  // "1.500" is read, but "1.50", "1234.567" and ".500" are refused. The comma may stand without
  // digits before it.
  const Case cases[] = {
      {"1.500", "1500"},
      {"1.500,5", "1500.5"},
      {"1,5", "1.5"},
      {"1500", "1500"},
      {" -1.234.567,89 ", "-1234567.89"},
      {"+1.000", "1000"},
      {",5", "0.5"},
      {"1,2345", "1.2345"},
      {"1.50", nullptr},
      {"1.5.0", nullptr},
      {"1,5,0", nullptr},
      {"1,5.0", nullptr},
      {"1234.567", nullptr},
      {".500", nullptr},
      {"-.500", nullptr},
      {"1.", nullptr},
      {"1.5001234", nullptr},
      {"1.5x0", nullptr},
      {"12abc", nullptr},
      {"1 500", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.want) {
      EXPECT_EQ(util::ParseMoneyBR(c.text), util::Currency::Parse(c.want));
      continue;
    }
    // The exception is caught by hand because its message is checked too; it quotes the text
    // without its outer blanks.
    try {
      util::ParseMoneyBR(c.text);
      ADD_FAILURE() << "read";
    } catch (const util::ConvertError& e) {
      EXPECT_EQ(e.what(), "'" + util::Trim(c.text) +
                              "' não é um valor: o ponto separa os milhares (1.500) e a vírgula, os centavos (1,50)");
    }
  }
  // The grouping is right, so the text is read, but the value is beyond the money type's range.
  EXPECT_THROW(util::ParseMoneyBR("99.999.999.999.999.999"), std::overflow_error);
}
