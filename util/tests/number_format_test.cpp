#include "util/number_format.h"

#include <gtest/gtest.h>

#include <clocale>

#include "util/errors.h"

TEST(NumberFormat, FixedRoundsHalfAwayOnTheDecimalForm) {
  struct Case {
    double value;
    int decimals;
    const char* want;
  };
  const Case cases[] = {
      {0.125, 2, "0.13"},  {-0.125, 2, "-0.13"},    {1.005, 2, "1.01"}, {2.5, 0, "3"},
      {-0.004, 2, "0.00"}, {999.995, 2, "1000.00"}, {1e-7, 3, "0.000"}, {123456789.0, 1, "123456789.0"},
      {0.5, 3, "0.500"}};
  for (const auto& c : cases) EXPECT_EQ(util::FormatFixed(c.value, c.decimals), c.want) << c.value;
}

TEST(NumberFormat, BrazilianDisplayIgnoresTheMachineLocale) {
  ASSERT_NE(std::setlocale(LC_ALL, "pt_BR.UTF-8"), nullptr) << "locale pt_BR.UTF-8 is missing";
  EXPECT_EQ(util::FormatNumberBR(1234567.891, 2), "1.234.567,89");
  EXPECT_EQ(util::FormatNumberBR(1.5, 3), "1,500");
  EXPECT_EQ(util::FormatMoneyBR(util::Currency::Parse("-1234.565")), "-1.234,57");
  EXPECT_EQ(util::FormatFixed(1234.5, 2), "1234.50");
  EXPECT_EQ(util::FormatDateTimeBR(util::DateTime::Encode(2024, 3, 5, 4, 0, 1)), "05/03/2024 04:00:01");
  EXPECT_EQ(util::FormatDateBR(util::DateTime()), "");
  std::setlocale(LC_ALL, "C");
}

TEST(NumberFormat, ParsesEitherSeparator) {
  EXPECT_DOUBLE_EQ(util::ParseNumberBR("1.234,56"), 1234.56);
  EXPECT_DOUBLE_EQ(util::ParseNumberBR("1,234.56"), 1234.56);
  EXPECT_DOUBLE_EQ(util::ParseNumberBR(" -3 "), -3);
  for (const char* bad : {"", "abc", "1,2x", "nan", "nan(1)", "inf", "0x10"})
    EXPECT_THROW(util::ParseNumberBR(bad), util::ConvertError) << bad;
}
