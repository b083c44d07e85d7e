/*
 * Checks the validators of export-related numbers, which return just true or false. Two of them
 * compare the year inside the number with the current date, so the fixture fixes the clock at 15
 * June 2026 for each test.
 */
#include "dfe/base/numeros_exportacao.h"

#include <gtest/gtest.h>

#include <memory>

#include "util/datetime.h"

namespace dfe {
namespace {

class NumerosExportacao : public ::testing::Test {
 protected:
  void SetUp() override { util::SetClock(std::make_shared<util::FixedClock>(util::DateTime::Encode(2026, 6, 15))); }
  // The clock lives outside the fixture, so the fixed one has to be dropped or it would stay in
  // force for later tests.
  void TearDown() override { util::SetClock(nullptr); }
};

// Years 25 to 27 pass around 2026. Empty and all-zero numbers count as valid, and punctuation is
// not stripped.
TEST_F(NumerosExportacao, RegistroDeExportacao) {
  const std::pair<const char*, bool> casos[] = {
      {"", true},
      {"000000000000", true},
      {"260000000001", true},
      {"250123456999", true},
      {"270000000001", true},
      {"240000000001", false},  // more than one year before
      {"280000000001", false},
      {"260000000000", false},  // sequence 000
      {"26000000001", false},   // 11 digits
      {"26000000000A", false},
      {"26.000000001", false},
  };
  for (const auto& [numero, valido] : casos) EXPECT_EQ(ChecarNumeroRE(numero), valido) << numero;
}

// The digits agree with weights 9 down to 2 and modulus 11: 24000001 sums to 52, remainder 8,
// digit 3. The digit of 230000010 is right too, so its year alone fails it.
TEST_F(NumerosExportacao, Drawback) {
  const std::pair<const char*, bool> casos[] = {
      {"261234560", true},  {"26.123456-0", true}, {"20261234560", true},  // 11 digits: the last 9 count
      {"240000013", true},  {"289999995", true},   {"230000010", false},   // three years before
      {"261234561", false},                                                // wrong check digit
      {"26123456", false},  {"2612345600", false}, {"", false},
  };
  for (const auto& [numero, valido] : casos) EXPECT_EQ(ChecarNumeroDrawback(numero), valido) << numero;
}

TEST_F(NumerosExportacao, RECOPIeNVE) {
  EXPECT_TRUE(ChecarNumeroRECOPI("20170503123456789083"));
  EXPECT_TRUE(ChecarNumeroRECOPI("2017.0503.1234.5678.9083"));
  // The leading digits need not form a date: 12345678 would have month 56.
  EXPECT_TRUE(ChecarNumeroRECOPI("12345678901234567837"));
  EXPECT_FALSE(ChecarNumeroRECOPI("20170503123456789084"));
  EXPECT_FALSE(ChecarNumeroRECOPI("20170503123456789183"));
  EXPECT_FALSE(ChecarNumeroRECOPI("2017050312345678908"));
  EXPECT_FALSE(ChecarNumeroRECOPI(""));

  const std::pair<const char*, bool> nves[] = {
      {"AB1234", true},   {"zz0000", true},  {"A11234", false}, {"AB123", false},
      {"AB12345", false}, {"ÁB1234", false}, {"AB12C4", false},
  };
  for (const auto& [codigo, valido] : nves) EXPECT_EQ(ChecarCodigoNVE(codigo), valido) << codigo;
}

}  // namespace
}  // namespace dfe
