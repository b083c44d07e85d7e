/*
 * Computes and verifies CPF and CNPJ check digits and does the rounding and cutting of sale
 * figures. A verification strips the punctuation, splits the text into base and check digits, and
 * compares the latter with a pair generated afresh. Both kinds share CheckDigit and differ in base
 * length and in how the weights run.
 */
#include "app/core/common/vorn_utils.h"

#include "util/currency.h"
#include "util/errors.h"
#include "util/number_format.h"
#include "util/strings.h"

namespace {

int DigitValue(char c) { return static_cast<unsigned char>(c) - 48; }

std::string CheckDigit(std::string_view digits, bool weightsCycle) {
  long long sum = 0;
  int weight = 2;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    sum += static_cast<long long>(DigitValue(*it)) * weight;
    ++weight;
    if (weightsCycle && weight > 9) weight = 2;
  }
  // Characters below '0' count as negative and % keeps the sign, so the extra step brings r into
  // 0..10. For the CPF base 111444777 the sum is 162, r is 8 and the digit is 3.
  const long long r = ((sum % 11) + 11) % 11;
  return r < 2 ? "0" : std::to_string(11 - r);
}

}  // namespace

std::string calcular_DigitoCNPJ(std::string_view digits) { return CheckDigit(digits, true); }

std::string calcular_DigitoCPF(std::string_view digits) { return CheckDigit(digits, false); }

std::string gerar_DigitosCNPJ(std::string_view base12) {
  const std::string d1 = calcular_DigitoCNPJ(base12);
  // The second digit covers the first, so d1 must be appended to the base before it is computed.
  return d1 + calcular_DigitoCNPJ(std::string(base12) + d1);
}

std::string gerar_DigitosCPF(std::string_view base9) {
  const std::string d1 = calcular_DigitoCPF(base9);
  return d1 + calcular_DigitoCPF(std::string(base9) + d1);
}

bool verificar_CNPJ(std::string_view document) {
  const std::string s = remover_pontuacao(document);
  return util::Copy(s, 13, 2) == gerar_DigitosCNPJ(util::Copy(s, 1, 12));
}

bool verificar_CPF(std::string_view document) {
  const std::string s = remover_pontuacao(document);
  return util::Copy(s, 10, 2) == gerar_DigitosCPF(util::Copy(s, 1, 9));
}

std::string remover_pontuacao(std::string_view text) {
  static constexpr std::string_view kPunctuation = "-.,()\\/:";
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (kPunctuation.find(c) == std::string_view::npos) result.push_back(c);
  }
  return result;
}

double arredondar_valor(double value) { return util::Currency::FromDouble(value).Round(2).ToDouble(); }

double truncar_valor(double value) {
  const std::string cut = util::Copy(util::DoubleToText(value), 1, 7);
  double result = 0;
  // A cut that does not parse raises ConvertError instead of passing as 0.
  if (!util::TryParseDouble(cut, result)) throw util::ConvertError("'" + cut + "' não é um número válido");
  return result;
}

double total_produto(double quantidade, double valorUnitario) { return arredondar_valor(quantidade * valorUnitario); }
