/*
 * Checks the document, rounding and cutting routines against tables of inputs and expected
 * results. SCOPED_TRACE and the streamed value name the failing row, since one loop runs a whole
 * table.
 */
#include "app/core/common/vorn_utils.h"

#include <gtest/gtest.h>

namespace {

TEST(VornUtils, DocumentCheckDigits) {
  struct Case {
    const char* document;
    bool cpf;
    bool valid;
  };
  const Case cases[] = {
      {"111.444.777-35", true, true},       {"111.444.777-36", true, false},
      {"00000000000", true, true},          {"11.222.333/0001-81", false, true},
      {"11.222.333/0001-82", false, false}, {"11222333000181", false, true},
      {"00000000000000", false, true},      {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    EXPECT_EQ(c.cpf ? verificar_CPF(c.document) : verificar_CNPJ(c.document), c.valid);
  }
  // The sum 210 leaves remainder 1, so the first digit is "0"; with that 0 appended the sum is
  // 255, the remainder 2 and the second digit "9".
  EXPECT_EQ(gerar_DigitosCPF("123456789"), "09");
  EXPECT_EQ(gerar_DigitosCNPJ("123456780001"), "95");
  EXPECT_EQ(calcular_DigitoCNPJ("112223330001"), "8");
  EXPECT_EQ(calcular_DigitoCPF("111444777"), "3");
}

TEST(VornUtils, RemovesDocumentPunctuationOnly) {
  EXPECT_EQ(remover_pontuacao("12.345/6-7 (A):B"), "1234567 AB");
  EXPECT_EQ(remover_pontuacao("a\\b,c"), "abc");
  EXPECT_EQ(remover_pontuacao(""), "");
}

TEST(VornUtils, RoundsToTwoDecimalsHalfAwayFromZero) {
  // As binary doubles 2.675 and 1.005 lie slightly below the written value, yet they must round
  // up, because the rule works on the decimal form.
  const std::pair<double, double> cases[] = {
      {1.234, 1.23}, {2.675, 2.68},  {-1.234, -1.23}, {0.125, 0.13}, {-0.125, -0.13},
      {0.0, 0.0},    {1.2449, 1.24}, {1.2345, 1.23},  {1.005, 1.01}, {99999.995, 100000.0},
  };
  for (const auto& [value, expected] : cases) {
    EXPECT_DOUBLE_EQ(arredondar_valor(value), expected) << value;
  }
  EXPECT_DOUBLE_EQ(total_produto(3, 0.1), 0.3);
  EXPECT_DOUBLE_EQ(total_produto(0.335, 10.5), 3.52);
  EXPECT_DOUBLE_EQ(total_produto(-2, 1.115), -2.23);
}

TEST(VornUtils, TruncatesToSevenCharacters) {
  // The sign and the decimal point use up places too, so -12.345678 keeps one decimal fewer than
  // 12.345678.
  const std::pair<double, double> cases[] = {
      {12.345678, 12.3456}, {1234.5678, 1234.56}, {1.5, 1.5}, {-12.345678, -12.345}, {0.1 + 0.2, 0.3},
  };
  for (const auto& [value, expected] : cases) {
    EXPECT_DOUBLE_EQ(truncar_valor(value), expected) << value;
  }
}

}  // namespace
