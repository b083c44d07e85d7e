/*
 * Pins how an access key is checked and taken apart: its check digit, the validity of its parts,
 * the value read from each position, and which numeric codes are allowed. Most cases are
 * variations of two sample keys in which a few digits change, so that a failing row points at one
 * rule. Short keys are expected to give empty or zero parts, not errors.
 */
#include "dfe/layout/access_key_parts.h"

#include <gtest/gtest.h>

namespace pcn {
namespace {

// Reads as 35, 2310, 12345678000195, 65, 001, 000000123, 1, 00000001 and 1: state, year and month,
// CNPJ, model, series, number, emission type, numeric code and check digit.
constexpr const char* kChave = "35231012345678000195650010000001231000000011";
// The 14-digit document field holds the CPF 11144477735 behind three zeros, and the series is 920.
constexpr const char* kChaveCPF = "35231000011144477735559200000001231000000019";

TEST(AccessKeyParts, CalcularDigitoChaveNeedsExactly43Digits) {
  int digito = -1;
  EXPECT_TRUE(CalcularDigitoChave(digito, "3523101234567800019565001000000123100000001"));
  // With weights 2 to 9 repeating from the right the sum is 461, which leaves 10 when divided by
  // 11, and 11 - 10 = 1.
  EXPECT_EQ(digito, 1);
  EXPECT_TRUE(CalcularDigitoChave(digito, "3523 1012 3456 7800 0195 6500 1000 0001 2310 0000 001"));
  EXPECT_EQ(digito, 1);
  EXPECT_FALSE(CalcularDigitoChave(digito, "352310123456780001956500100000012310000000"));
  // With 42 digits there is nothing to compute, and the 1 left by the call before must be
  // overwritten with 0.
  EXPECT_EQ(digito, 0);
  EXPECT_FALSE(CalcularDigitoChave(digito, kChave));  // 44 digits: computed from the first 43
  EXPECT_EQ(digito, 1);
  // This key's weighted sum leaves remainder 1, which gives check digit 0.
  EXPECT_TRUE(CalcularDigitoChave(digito, "3523101234567800019565001000000123000000003"));
  // The sum is 463 = 42 x 11 + 1; 11 - 1 = 10 does not fit one digit, so 0 is used.
  EXPECT_EQ(digito, 0);
}

TEST(AccessKeyParts, ChaveAcessoValidaChecksEachPart) {
  // The rows for cUF 99, month 13 and the failing CNPJ end in the check digit that fits their
  // changed digits (9, 2 and 3), so only the part under test can make them invalid. Whoever edits
  // such a row must recompute its last digit, or it would fail for the wrong reason.
  const struct {
    const char* chave;
    bool valida;
  } casos[] = {
      {kChave, true},
      {"NFe35231012345678000195650010000001231000000011", true},
      {kChaveCPF, true},
      {"35231012345678000195650010000001231000000012", false},  // wrong check digit
      {"99231012345678000195650010000001231000000019", false},  // cUF 99
      {"35231312345678000195650010000001231000000012", false},  // month 13
      {"35231012345678000196650010000001231000000013", false},  // CNPJ check digits fail
      {"3523101234567800019565001000000123100000001", false},   // 43 digits
      {"", false},
  };
  for (const auto& c : casos) EXPECT_EQ(ChaveAcessoValida(c.chave), c.valida) << c.chave;
}

TEST(AccessKeyParts, AnoMesValidoAcceptsAnyYearAndMonths1To12) {
  EXPECT_TRUE(AnoMesValido("2301"));
  EXPECT_TRUE(AnoMesValido("9912"));
  EXPECT_FALSE(AnoMesValido("2300"));
  EXPECT_FALSE(AnoMesValido("2313"));
  EXPECT_FALSE(AnoMesValido("231"));
  EXPECT_FALSE(AnoMesValido("23a1"));
}

TEST(AccessKeyParts, PartsAreReadAtTheirPositions) {
  EXPECT_EQ(ModeloDaChave(kChave), "65");
  EXPECT_EQ(CodigoUFDaChave(kChave), 35);
  EXPECT_EQ(SerieDaChave(kChave), 1);
  EXPECT_EQ(TipoEmissaoDaChave(kChave), 1);
  EXPECT_EQ(CodigoNumericoDaChave(kChave), 1);
  EXPECT_EQ(DigitoDaChave(kChave), 1);
  EXPECT_EQ(CNPJCPFDaChave(kChave), "12345678000195");
  // Model 59 keeps its series in 23-31, has no emission type and a 6-digit code.
  const char* sat = "35231012345678000195591234567891000001234567";
  // After the model come 123456789 (the series), 100000, then 123456 (the code) in positions 38 to
  // 43, and the check digit 7.
  EXPECT_EQ(SerieDaChave(sat), 123456789);
  EXPECT_EQ(TipoEmissaoDaChave(sat), 0);
  EXPECT_EQ(CodigoNumericoDaChave(sat), 123456);
  // The code field is 09876543: its leading zero vanishes in the number and the final 1 is the
  // check digit, not part of it.
  EXPECT_EQ(CodigoNumericoDaChave("35231012345678000195660010000001231098765431"), 9876543);
}

TEST(AccessKeyParts, ShortOrEmptyKeysGiveEmptyParts) {
  EXPECT_EQ(ModeloDaChave("352310"), "");
  EXPECT_EQ(CodigoUFDaChave(""), 0);
  EXPECT_EQ(CodigoUFDaChave("ab"), 0);
  EXPECT_EQ(SerieDaChave("3523101234"), 0);
  EXPECT_EQ(TipoEmissaoDaChave("3523101234"), 0);
  EXPECT_EQ(CodigoNumericoDaChave("3523101234"), 0);
  EXPECT_EQ(DigitoDaChave(""), 0);
  EXPECT_EQ(CNPJCPFDaChave(""), "");
}

TEST(AccessKeyParts, CNPJCPFDaChaveFindsTheCPFOfEachFamily) {
  // Every key has the same document field, 00011144477735, so the answer depends only on the
  // digits after it. A CPF drops the three leading zeros; otherwise all 14 digits come back.
  const struct {
    const char* chave;
    const char* documento;
  } casos[] = {
      {kChaveCPF, "11144477735"},                                          // model 55, series 920, tpEmis 1
      {"35231000011144477735653100000001231000000019", "00011144477735"},  // series 310: a CNPJ
      // model 65, tpEmis 3 and a 2 at position 30
      {"35231000011144477735650010000200003000000019", "11144477735"},
      {"35231000011144477735650010000100003000000019", "00011144477735"},
      {"35231000011144477735570010000000013000000019", "11144477735"},  // model 57, tpEmis 3
      {"35231000011144477735589200000000011000000019", "11144477735"},  // model 58, series 920
      {"35231000011144477735580010000000011000000019", "00011144477735"},
      {"3523100001114447773599001000000001100000001", "00011144477735"},  // other model: digits
  };
  for (const auto& c : casos) EXPECT_EQ(CNPJCPFDaChave(c.chave), c.documento) << c.chave;
}

TEST(AccessKeyParts, CodigoNumericoPermitidoRejectsTrivialCodes) {
  // The code is judged after padding with zeros to the given digits: 123456 is 0123456 in seven, a
  // rising run, but 00123456 in eight, which is allowed. Runs may wrap from 9 to 0, as in
  // 90123456. One repeated digit and a code equal to nNF are refused too, while falling runs pass.
  const struct {
    int cNF, nNF, digitos;
    bool permitido;
  } casos[] = {
      {12345678, 1, 8, false}, {1234567, 1, 8, false},  {123456, 1, 8, true},    {123456, 1, 7, false},
      {0, 1, 8, false},        {99999999, 1, 8, false}, {90123456, 1, 8, false}, {4567890, 1, 7, false},
      {4567890, 1, 8, true},   {555, 555, 8, false},    {87654321, 1, 8, true},  {7654321, 1, 7, true},
  };
  for (const auto& c : casos)
    EXPECT_EQ(CodigoNumericoPermitido(c.cNF, c.nNF, c.digitos), c.permitido) << c.cNF << " / " << c.digitos;
}

}  // namespace
}  // namespace pcn
