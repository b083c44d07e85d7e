// Runs under the Brazilian locale, whose decimal comma and grouping full stop must not
// leak into the number texts of the XML road.
#include <gtest/gtest.h>

#include <clocale>

#include "util/number_text.h"

TEST(NumberTextLocale, BrazilianLocaleChangesNothing) {
  ASSERT_NE(std::setlocale(LC_ALL, "pt_BR.UTF-8"), nullptr) << "locale pt_BR.UTF-8 is missing";
  EXPECT_EQ(util::FormatarDecimal(1234567.891, '.', util::MascaraCasasDecimais(2, true)), "1234567.89");
  EXPECT_EQ(util::FormatarDecimal(1234567.891, '.', util::MascaraCasasDecimais(2, false)), "1234567.89");
  EXPECT_EQ(util::FormatarDecimal(1234.5, '.', ""), "1234.5");
  EXPECT_EQ(util::ValorSemSeparadorDecimal(1234.5, 2), "123450");
  EXPECT_DOUBLE_EQ(util::TextoParaNumeroEstrito("1234.56"), 1234.56);
  EXPECT_DOUBLE_EQ(util::TextoSemSeparadorParaValor("12345", 2), 123.45);
  std::setlocale(LC_ALL, "C");
}
