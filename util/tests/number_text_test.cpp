/*
 * Checks the conversions between doubles and number texts in both directions. The strict reader
 * throws on a text that is no number, while the lenient one returns the caller's default. Another
 * pair reads and writes digits whose decimal places are implied by a count. MascaraCasasDecimais
 * builds masks of the kind FormatarDecimal takes, and the caller chooses the decimal character.
 */
#include "util/number_text.h"

#include <gtest/gtest.h>

#include "util/errors.h"

TEST(NumberText, StrictReaderTakesTheLastSeparatorAsDecimalPoint) {
  struct Case {
    const char* text;
    double want;
  };
  // Earlier separators are dropped, even when all are the same: "1.234.567" is 1234.567, not
  // 1234567. An exponent may follow the decimals, so "1,5e2" is 150.
  const Case cases[] = {{"1.234,56", 1234.56},
                        {"1,234.56", 1234.56},
                        {"12", 12},
                        {" -3,5 ", -3.5},
                        {"1.234.567", 1234.567},
                        {"+2", 2},
                        {"1e3", 1000},
                        {",5", 0.5},
                        {"1,5e2", 150},
                        {"0", 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(util::TextoParaNumeroEstrito(c.text), c.want) << c.text;
}

TEST(NumberText, StrictReaderRefusesWhatIsNoNumber) {
  // Besides plain garbage the list holds forms that strtod accepts, such as nan(1), inf and 0x10,
  // and 1e999, which is too large for a double.
  for (const char* bad : {"", "  ", "abc", "1 234", "1,2x", "nan(1)", "inf", "-", ".", "0x10", "1e999", "R$ 5"})
    EXPECT_THROW(util::TextoParaNumeroEstrito(bad), util::ConvertError) << bad;
}

TEST(NumberText, LenientReaderFallsBackToPadrao) {
  struct Case {
    const char* text;
    double padrao;
    double want;
  };
  // A number too large for a double counts as unreadable too: "1e999" gives the default 4, not
  // infinity.
  const Case cases[] = {{"", 7, 7}, {" ", 7, 7}, {"x1", -1, -1}, {"2,50", 7, 2.5}, {"1e999", 4, 4}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(util::TextoParaNumero(c.text, c.padrao), c.want) << c.text;
}

TEST(NumberText, ReadsImpliedDecimalPlaces) {
  struct Case {
    const char* text;
    std::int16_t casas;
    double want;
  };
  // The last `casas` digits are the decimals, with zeros supplied when there are too few: "5" with
  // 2 is 0.05. A negative count works like 0, so "12345" with -2 stays 12345.
  const Case cases[] = {{"12345", 2, 123.45}, {"5", 2, 0.05},       {"-12345", 2, -123.45}, {"-5", 2, -0.05},
                        {"12345", 0, 12345},  {"12345", -2, 12345}, {"0001", 3, 0.001},     {"+7", 1, 0.7},
                        {"100", 10, 1e-8},    {" 42 ", 1, 4.2}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(util::TextoSemSeparadorParaValor(c.text, c.casas), c.want) << c.text << " @" << c.casas;
}

TEST(NumberText, ImpliedDecimalPlacesNeedDigits) {
  // A separator or an exponent would contradict the implied places, so "1.5" and "1e3" are refused
  // although they are numbers.
  for (const char* bad : {"", "-", "1.5", "12a", "1e3", "--1", "1 2"})
    EXPECT_THROW(util::TextoSemSeparadorParaValor(bad, 2), util::ConvertError) << bad;
}

TEST(NumberText, BuildsMasks) {
  struct Case {
    std::int16_t casas;
    bool milhar;
    const char* want;
  };
  // A negative count gives the mask for no decimals. The leading comma asks for grouping and is
  // left out when there are no decimals.
  const Case cases[] = {{2, false, "0.00"}, {0, false, "0"}, {-1, true, "0"}, {3, true, ",0.000"}, {1, false, "0.0"}};
  for (const auto& c : cases) EXPECT_EQ(util::MascaraCasasDecimais(c.casas, c.milhar), c.want) << c.casas;
}

TEST(NumberText, FormatsWithMaskAndDecimalCharacter) {
  struct Case {
    double value;
    char decimal;
    const char* mask;
    const char* want;
  };
  // After the separator a 0 is a digit that is written in any case and a # one written only when
  // needed: under "0.0#" 1.5 stays "1.5" and 1.256 becomes "1,26". Under "0.##" the value 1.0
  // loses its separator as well. An empty mask gives the general form, which can use an exponent.
  const Case cases[] = {
      {1234567.891, '.', ",0.00", "1234567.89"},  // grouping asked for, never written
      {1234.5, ',', "0.000", "1234,500"},
      {0.125, '.', "0.00", "0.13"},  // half away from zero
      {-0.125, '.', "0.00", "-0.13"},
      {2.5, '.', "0", "3"},
      {-0.004, '.', "0.00", "0.00"},
      {1.5, '.', "0.0#", "1.5"},
      {1.25, '.', "0.0#", "1.25"},
      {1.0, '.', "0.##", "1"},
      {1.256, ',', "0.0#", "1,26"},
      {1234.5, ',', "", "1234,5"},  // general form
      {0.1, '.', "", "0.1"},
      {-2.0, '.', "", "-2"},
      {-0.0, '.', "", "0"},
      {1e20, '.', "", "1e+20"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(util::FormatarDecimal(c.value, c.decimal, c.mask), c.want) << c.value << " " << c.mask;
}

TEST(NumberText, WritesValuesWithoutDecimalSeparator) {
  struct Case {
    double value;
    std::int16_t casas;
    const char* want;
  };
  // The value is rounded first and then loses its separator: 1.005 with 2 becomes 1.01 and then
  // "101". Leading zeros go too, so 0.05 gives "5". A count of -1 keeps the value's own decimals:
  // 12.3 gives "123".
  const Case cases[] = {{1.5, 2, "150"},   {-0.125, 2, "-13"}, {0.125, 2, "13"},          {5, 2, "500"},
                        {1.005, 2, "101"}, {0.001, 2, "0"},    {-0.001, 2, "0"},          {12.3, -1, "123"},
                        {7, 0, "7"},       {0.05, 2, "5"},     {1234.5678, 4, "12345678"}};
  for (const auto& c : cases)
    EXPECT_EQ(util::ValorSemSeparadorDecimal(c.value, c.casas), c.want) << c.value << " @" << c.casas;
}
