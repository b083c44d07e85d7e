/*
 * Exercises the validity checks for document numbers, municipality, country and service codes, and
 * the model of a referenced invoice. The functions are independent of each other and hold no state
 * here, so each test pairs accepted inputs with near misses, such as a last digit off by one.
 */
#include "dfe/layout/field_checks.h"

#include <gtest/gtest.h>

namespace pcn {
namespace {

TEST(FieldChecks, DocumentNumbersFollowTheValidator) {
  EXPECT_TRUE(CNPJValido("12345678000195"));
  // Punctuation is ignored, so formatted and bare numbers give the same answer.
  EXPECT_TRUE(CNPJValido("12.345.678/0001-95"));
  EXPECT_FALSE(CNPJValido("12345678000196"));
  EXPECT_FALSE(CNPJValido(""));
  EXPECT_TRUE(CPFValido("11144477735"));
  EXPECT_FALSE(CPFValido("11144477736"));
  EXPECT_TRUE(CNPJouCPFValido("111.444.777-35"));
  EXPECT_TRUE(CNPJouCPFValido("12345678000195"));
  EXPECT_FALSE(CNPJouCPFValido("12345678000196"));
  EXPECT_TRUE(IEValida("ISENTO", "SP"));
  EXPECT_FALSE(IEValida("123", "SP"));
}

TEST(FieldChecks, ISUFValidaChecksTheNinthDigit) {
  // With weights 9 down to 2 the sum is 1 x 9 = 9, and 11 - 9 = 2 is the ninth digit.
  EXPECT_TRUE(ISUFValida("100000002"));
  EXPECT_TRUE(ISUFValida("100.000.002"));
  EXPECT_TRUE(ISUFValida(" 10 000 000 2 "));
  EXPECT_FALSE(ISUFValida("100000003"));
  EXPECT_FALSE(ISUFValida("10000000"));
  EXPECT_TRUE(ISUFValida("000000000"));  // remainder 0: 11 is above 9, so the digit is 0
}

TEST(FieldChecks, CodigoMunicipioValido) {
  const struct {
    // The seventh digit is a check digit. For 355030 the weights 1, 2, 1, 2, 1, 2 give 3 + (1 + 0)
    // + 5 + 0 + 3 + 0 = 12, and 20 - 12 = 8, hence 3550308. Codes such as 2201919 break the rule
    // and pass only as listed exceptions.
    int codigo;
    bool valido;
  } casos[] = {
      {3550308, true},  {9999999, true},  {2201919, true}, {2202251, true},   {2201988, true},
      {2611533, true},  {3117836, true},  {3152131, true}, {4305871, true},   {5203939, true},
      {5203962, true},  {2201910, false},  // first six of a listed exception, another seventh digit
      {3500008, false},                    // state prefix followed by "0000"
      {3550307, false}, {9950308, false}, {355030, false}, {35503080, false}, {4314902, true},
  };
  for (const auto& c : casos) EXPECT_EQ(CodigoMunicipioValido(c.codigo), c.valido) << c.codigo;
}

TEST(FieldChecks, CodigoPaisValidoTellsListedConsistentAndWrong) {
  // The result has three states: 1 for a listed code, 0 for an unlisted one whose check digit
  // fits, -1 for a wrong one. 108 counts as 0108: 1 x 3 = 3 and 11 - 3 = 8, so it fits, while 105
  // does not.
  EXPECT_EQ(CodigoPaisValido(1058), 1);
  EXPECT_EQ(CodigoPaisValido(105), -1);
  EXPECT_EQ(CodigoPaisValido(108), 0);
  EXPECT_EQ(CodigoPaisValido(132), 1);  // listed as 0132
  EXPECT_EQ(CodigoPaisValido(9946), 1);
  EXPECT_EQ(CodigoPaisValido(4525), 1);  // listed although its check digit fails
}

TEST(FieldChecks, ItemListaServicoValidoMatchesWholeCodes) {
  EXPECT_TRUE(ItemListaServicoValido(101));
  EXPECT_TRUE(ItemListaServicoValido(4001));
  EXPECT_TRUE(ItemListaServicoValido(304));  // right after a doubled separator
  EXPECT_FALSE(ItemListaServicoValido(301));
  // "10" occurs inside longer codes such as 101, so a plain substring search would wrongly accept
  // it.
  EXPECT_FALSE(ItemListaServicoValido(10));
  EXPECT_FALSE(ItemListaServicoValido(0));
}

TEST(FieldChecks, ModeloNFReferenciadaValidoDependsOnTheVersion) {
  // Model 2 is accepted with 4.0 but not with 3.1; model 1 passes in both.
  EXPECT_TRUE(ModeloNFReferenciadaValido(1, 4.0));
  EXPECT_TRUE(ModeloNFReferenciadaValido(2, 4.0));
  EXPECT_FALSE(ModeloNFReferenciadaValido(3, 4.0));
  EXPECT_TRUE(ModeloNFReferenciadaValido(1, 3.1));
  EXPECT_FALSE(ModeloNFReferenciadaValido(2, 3.1));
}

}  // namespace
}  // namespace pcn
