#include "dfe/base/calc_digito.h"

#include <gtest/gtest.h>

namespace dfe {
namespace {

struct CasoDigito {
  const char* documento;
  int inicial, final_;
  TZOViCalcDigFormula formula;
  int soma, modulo, digito;
};

TEST(TZOViCalcDigito, CalculaSomaModuloEDigitoPorFormula) {
  using F = TZOViCalcDigFormula;
  const CasoDigito casos[] = {
      // CNPJ 11.222.333/0001-81 first digit: weights 2..9 repeating from the right.
      {"112223330001", 2, 9, F::frModulo11, 102, 3, 8},
      // CPF 123.456.789-09 first digit: weights 2..11 from the right; remainder 1 gives 0.
      {"123456789", 2, 11, F::frModulo11, 210, 1, 0},
      // PIS 120.12345.67-2: weights 3,2,9..2 from the left.
      {"1201234567", 2, 9, F::frModulo10PIS, 119, 9, 2},
      // Products above 9 count the sum of their digits (7 x 2 = 14 counts 5).
      {"79", 1, 2, F::frModulo10, 9 + 5, 4, 6},
      // Weights falling from 9 to 2 wrap back to 9.
      {"1111111111", 9, 2, F::frModulo11, 9 + 8 + 7 + 6 + 5 + 4 + 3 + 2 + 9 + 8, 6, 5},
      // A character that is not a digit counts as 0.
      {"1X1", 2, 9, F::frModulo11, 2 + 4, 6, 5},
  };
  for (const CasoDigito& c : casos) {
    SCOPED_TRACE(c.documento);
    TZOViCalcDigito calc;
    calc.Documento = c.documento;
    calc.MultiplicadorInicial = c.inicial;
    calc.MultiplicadorFinal = c.final_;
    calc.FormulaDigito = c.formula;
    calc.Calcular();
    EXPECT_EQ(calc.SomaDigitos(), c.soma);
    EXPECT_EQ(calc.ModuloFinal(), c.modulo);
    EXPECT_EQ(calc.DigitoFinal(), c.digito);
  }
}

TEST(TZOViCalcDigito, MultiplicadorAtualDentroDosLimitesIniciaAContagem) {
  TZOViCalcDigito calc;
  calc.Documento = "11";
  calc.MultiplicadorAtual = 9;
  calc.Calcular();  // weights 9, then 2
  EXPECT_EQ(calc.SomaDigitos(), 11);
  calc.MultiplicadorAtual = 12;  // outside 2..9: starts at 2
  calc.Calcular();
  EXPECT_EQ(calc.SomaDigitos(), 5);
}

TEST(TZOViCalcDigito, CalculoPadraoRestauraPesosEFormula) {
  TZOViCalcDigito calc;
  calc.MultiplicadorInicial = 1;
  calc.MultiplicadorFinal = 18;
  calc.MultiplicadorAtual = 5;
  calc.FormulaDigito = TZOViCalcDigFormula::frModulo10;
  calc.CalculoPadrao();
  EXPECT_EQ(calc.MultiplicadorInicial, 2);
  EXPECT_EQ(calc.MultiplicadorFinal, 9);
  EXPECT_EQ(calc.MultiplicadorAtual, 0);
  EXPECT_EQ(calc.FormulaDigito, TZOViCalcDigFormula::frModulo11);
}

TEST(CalcularModulo11, DigitoComoTexto) {
  EXPECT_EQ(CalcularModulo11("112223330001", 2, 9), "8");
  EXPECT_EQ(CalcularModulo11("1122233300018", 2, 9), "1");
  EXPECT_EQ(CalcularModulo11("", 2, 9), "0");
}

}  // namespace
}  // namespace dfe
