#pragma once
// Weighted check-digit calculator of the modulo-11 and modulo-10 families, used by the
// document-number checks, the access key and the card-payment layer.
#include <cstdint>
#include <string>
#include <string_view>

namespace dfe {

enum class TZOViCalcDigFormula : std::uint8_t { frModulo11, frModulo10PIS, frModulo10 };

struct ResultadoDigito {
  int SomaDigitos = 0;
  int ModuloFinal = 0;
  int DigitoFinal = 0;
};

// Characters are weighted from the last to the first, starting at `multiplicadorAtual`
// when it lies between the two bounds (else at `multiplicadorInicial`); the weight walks
// towards `multiplicadorFinal` and wraps back to `multiplicadorInicial`. A character that
// is not a digit counts as 0. Pure arithmetic: nothing is allocated.
ResultadoDigito CalcularDigito(std::string_view documento, int multiplicadorInicial, int multiplicadorFinal,
                               TZOViCalcDigFormula formula, int multiplicadorAtual = 0);

class TZOViCalcDigito {
 public:
  TZOViCalcDigito() = default;

  // Weights 2 to 9 repeating from the right, modulo 11.
  void CalculoPadrao();
  void Calcular();

  int MultiplicadorInicial = 2;
  int MultiplicadorFinal = 9;
  int MultiplicadorAtual = 0;
  TZOViCalcDigFormula FormulaDigito = TZOViCalcDigFormula::frModulo11;
  std::string Documento;

  int DigitoFinal() const { return resultado_.DigitoFinal; }
  int SomaDigitos() const { return resultado_.SomaDigitos; }
  int ModuloFinal() const { return resultado_.ModuloFinal; }

 private:
  ResultadoDigito resultado_;
};

// The modulo-11 check digit of `Documento` with weights from `MultiplicadorInicial` to
// `MultiplicadorFinal`, counted from the right, as one-character text.
std::string CalcularModulo11(std::string_view Documento, int MultiplicadorInicial, int MultiplicadorFinal);

}  // namespace dfe
