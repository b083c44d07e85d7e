/*
 * Checks the lookup between state abbreviations and IBGE codes in both directions. A failed lookup
 * gives -1 one way and an empty text the other, with no exception.
 */
#include "dfe/layout/ibge_state_codes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace pcn {
namespace {

TEST(IbgeStateCodes, AbbreviationGivesTheCodeOnlyWhenExact) {
  EXPECT_EQ(UFParaCodigoUF("SP"), 35);
  EXPECT_EQ(UFParaCodigoUF("AC"), 12);
  EXPECT_EQ(UFParaCodigoUF("TO"), 17);
  EXPECT_EQ(UFParaCodigoUF("DF"), 53);
  // Neither case nor surrounding blanks are forgiven, and "EX" is not a state here.
  for (const char* naoEstado : {"sp", "EX", "", " SP", "SP "}) {
    EXPECT_EQ(UFParaCodigoUF(naoEstado), -1) << naoEstado;
  }
}

TEST(IbgeStateCodes, CodeGivesTheAbbreviationOrNothing) {
  EXPECT_EQ(CodigoUFParaUF(53), "DF");
  EXPECT_EQ(CodigoUFParaUF(43), "RS");
  for (int naoEstado : {90, 91, 0, -1, 10, 54}) {
    EXPECT_EQ(CodigoUFParaUF(naoEstado), "") << naoEstado;
  }
}

TEST(IbgeStateCodes, TheTwentySevenStatesMapBothWays) {
  // Trying every number below 100 also catches a stray extra row, and the set keeps an
  // abbreviation reached from two codes from counting twice.
  std::set<std::string> estados;
  for (int codigo = 0; codigo < 100; ++codigo) {
    const std::string uf = CodigoUFParaUF(codigo);
    if (uf.empty()) continue;
    estados.insert(uf);
    EXPECT_EQ(UFParaCodigoUF(uf), codigo) << uf;
  }
  EXPECT_EQ(estados.size(), 27u);
}

}  // namespace
}  // namespace pcn
