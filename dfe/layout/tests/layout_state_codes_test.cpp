/*
 * Checks the wider state lookup used by the layout, which also knows the national codes 90 and 91
 * and the abbreviation "EX". Unknown input gives an empty text, 0 or false.
 */
#include "dfe/layout/layout_state_codes.h"

#include <gtest/gtest.h>

namespace pcn {
namespace {

TEST(LayoutStateCodes, SiglaDoCodigoUFMapsNationalCodesToDF) {
  const struct {
    int codigo;
    const char* sigla;
  } casos[] = {{35, "SP"}, {12, "AC"}, {17, "TO"}, {53, "DF"}, {90, "DF"}, {91, "DF"}, {99, ""}, {0, ""}, {-35, ""}};
  for (const auto& c : casos) EXPECT_EQ(SiglaDoCodigoUF(c.codigo), c.sigla) << c.codigo;
}

TEST(LayoutStateCodes, CodigoDaSiglaUFIsCaseSensitiveAndZeroForAbroad) {
  const struct {
    const char* sigla;
    int codigo;
  } casos[] = {{"SP", 35}, {"RS", 43}, {"TO", 17}, {"sp", 0}, {"EX", 0}, {"", 0}, {"XX", 0}, {"AC.AL", 0}, {".", 0}};
  for (const auto& c : casos) EXPECT_EQ(CodigoDaSiglaUF(c.sigla), c.codigo) << c.sigla;
}

TEST(LayoutStateCodes, ValidCodesIncludeNationalBodiesAndAbbreviationsIncludeEX) {
  EXPECT_TRUE(CodigoUFValido(91));
  EXPECT_TRUE(CodigoUFValido(90));
  EXPECT_TRUE(CodigoUFValido(11));
  EXPECT_FALSE(CodigoUFValido(99));
  EXPECT_FALSE(CodigoUFValido(1));
  EXPECT_TRUE(UFValida("EX"));
  EXPECT_TRUE(UFValida("MG"));
  EXPECT_FALSE(UFValida("ex"));
  EXPECT_FALSE(UFValida(""));
  // Two abbreviations joined by a dot must not pass as one.
  EXPECT_FALSE(UFValida("MG.PA"));
}

}  // namespace
}  // namespace pcn
