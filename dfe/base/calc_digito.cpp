/*
 * Computes check digits by adding each digit times a cycling weight and turning the remainder of
 * the sum into one digit. The free function does the work; the class keeps settings and the last
 * result around it, and the text helper fixes the formula to modulo 11.
 */
#include "dfe/base/calc_digito.h"

#include <algorithm>

namespace dfe {

ResultadoDigito CalcularDigito(std::string_view documento, int multiplicadorInicial, int multiplicadorFinal,
                               TZOViCalcDigFormula formula, int multiplicadorAtual) {
  const bool crescente = multiplicadorFinal >= multiplicadorInicial;
  const int menor = std::min(multiplicadorInicial, multiplicadorFinal);
  const int maior = std::max(multiplicadorInicial, multiplicadorFinal);
  int peso = (multiplicadorAtual >= menor && multiplicadorAtual <= maior) ? multiplicadorAtual : multiplicadorInicial;
  ResultadoDigito r;
  for (auto it = documento.rbegin(); it != documento.rend(); ++it) {
    // A character that is not a digit adds nothing but still uses up a weight, so punctuation
    // shifts the weights of the digits to its left.
    const int valor = (*it >= '0' && *it <= '9') ? *it - '0' : 0;
    int produto = valor * peso;
    // A two-digit product is replaced by the sum of its digits: 7 times 2 is 14 and counts as 5.
    if (formula == TZOViCalcDigFormula::frModulo10 && produto > 9) produto = produto / 10 + produto % 10;
    r.SomaDigitos += produto;
    if (crescente) {
      if (++peso > multiplicadorFinal) peso = multiplicadorInicial;
    } else {
      if (--peso < multiplicadorFinal) peso = multiplicadorInicial;
    }
  }
  switch (formula) {
    case TZOViCalcDigFormula::frModulo11:
      r.ModuloFinal = r.SomaDigitos % 11;
      // Remainders 0 and 1 would give 11 and 10, which are not one digit, so both become 0. For
      // "123" with weights 2 to 9 the sum is 6 + 6 + 4 = 16, the remainder 5 and the digit 6.
      r.DigitoFinal = r.ModuloFinal <= 1 ? 0 : 11 - r.ModuloFinal;
      break;
    case TZOViCalcDigFormula::frModulo10PIS:
      r.ModuloFinal = r.SomaDigitos % 11;
      r.DigitoFinal = 11 - r.ModuloFinal;
      if (r.DigitoFinal > 9) r.DigitoFinal = 0;
      break;
    case TZOViCalcDigFormula::frModulo10:
      r.ModuloFinal = r.SomaDigitos % 10;
      r.DigitoFinal = 10 - r.ModuloFinal;
      if (r.DigitoFinal > 9) r.DigitoFinal = 0;
      break;
  }
  return r;
}

void TZOViCalcDigito::CalculoPadrao() {
  MultiplicadorInicial = 2;
  MultiplicadorFinal = 9;
  MultiplicadorAtual = 0;
  FormulaDigito = TZOViCalcDigFormula::frModulo11;
}

void TZOViCalcDigito::Calcular() {
  // The getters keep the previous result until this runs, so call it again after changing
  // Documento or a setting.
  resultado_ = CalcularDigito(Documento, MultiplicadorInicial, MultiplicadorFinal, FormulaDigito, MultiplicadorAtual);
}

std::string CalcularModulo11(std::string_view Documento, int MultiplicadorInicial, int MultiplicadorFinal) {
  const int digito =
      CalcularDigito(Documento, MultiplicadorInicial, MultiplicadorFinal, TZOViCalcDigFormula::frModulo11).DigitoFinal;
  return std::string(1, static_cast<char>('0' + digito));
}

}  // namespace dfe
