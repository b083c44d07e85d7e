/*
 * Validates CNPJ and CPF numbers by recomputing their two check digits, answering with an empty
 * message on success. Both public functions go through NumeroValido and differ only in length and
 * weight cycle. Input must be bare digits, as punctuation is refused.
 */
#include "dfe/ssl_document_numbers.h"

#include <algorithm>

namespace dfe {
namespace {

// Modulo-11 check digit with weights cycling from 2 up to maxWeight, right to left.
int DigitoModulo11(const std::string& digits, int maxWeight) {
  int sum = 0;
  int weight = 2;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    sum += (*it - '0') * weight;
    weight = weight == maxWeight ? 2 : weight + 1;
  }
  // A sum of 25 leaves 3 and gives 8; rests 0 and 1 would give 11 and 10, not single digits, so
  // they become 0.
  int rest = sum % 11;
  return rest < 2 ? 0 : 11 - rest;
}

bool SomenteDigitos(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool DigitosRepetidos(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [&](char c) { return c == s[0]; });
}

bool NumeroValido(const std::string& number, size_t length, int maxWeight) {
  // Repeated digits need their own test: 11111111111 satisfies the CPF arithmetic.
  if (number.size() != length || !SomenteDigitos(number) || DigitosRepetidos(number)) return false;
  std::string base = number.substr(0, length - 2);
  base.push_back(static_cast<char>('0' + DigitoModulo11(base, maxWeight)));
  // The second digit also covers the first, already appended to base.
  base.push_back(static_cast<char>('0' + DigitoModulo11(base, maxWeight)));
  return base == number;
}

}  // namespace

std::string MensagemCNPJCertificado(const std::string& cnpj) {
  return NumeroValido(cnpj, 14, 9) ? std::string() : "CNPJ inválido";
}

std::string MensagemCPFCertificado(const std::string& cpf) {
  return NumeroValido(cpf, 11, 11) ? std::string() : "CPF inválido";
}

}  // namespace dfe
