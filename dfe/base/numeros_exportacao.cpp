/*
 * Validates the numbers of export documents by length, year, sequence and check digits. Each check
 * settles length and digits first, because the helpers index characters without testing them.
 */
#include "dfe/base/numeros_exportacao.h"

#include <cstdlib>

#include "dfe/base/calc_digito.h"
#include "dfe/base/texto_documento.h"
#include "util/datetime.h"
#include "util/plain_text.h"

namespace dfe {

namespace {

int DoisDigitos(std::string_view s) { return (s[0] - '0') * 10 + (s[1] - '0'); }

bool AnoProximo(std::string_view numero, int tolerancia) {
  // With the current year 2025 and a tolerance of 1, the prefixes 24, 25 and 26 pass.
  const int atual = util::Now().Decode().year % 100;
  return std::abs(DoisDigitos(numero) - atual) <= tolerancia;
}

bool DigitoModulo11(std::string_view corpo, char digito, int pesoInicial, int pesoFinal) {
  return CalcularDigito(corpo, pesoInicial, pesoFinal, TZOViCalcDigFormula::frModulo11).DigitoFinal == digito - '0';
}

}  // namespace

bool ChecarNumeroRE(std::string_view numero) {
  if (numero.empty() || numero == "000000000000") return true;
  if (numero.size() != 12 || !texto::ApenasDigitos(numero)) return false;
  // "240000000123" gives 1 * 100 + 23 = 123.
  const int sequencia = (numero[9] - '0') * 100 + DoisDigitos(numero.substr(10));
  return AnoProximo(numero, 1) && sequencia >= 1;
}

bool ChecarNumeroDrawback(std::string_view numero) {
  std::string digitos = util::SomenteDigitos(numero);
  // Eleven digits carry a four-digit year: "20240001234" becomes "240001234", so the year test
  // reads 24.
  if (digitos.size() == 11) digitos.erase(0, 2);
  if (digitos.size() != 9) return false;
  return AnoProximo(digitos, 2) && DigitoModulo11(std::string_view(digitos).substr(0, 8), digitos[8], 2, 9);
}

bool ChecarNumeroRECOPI(std::string_view numero) {
  const std::string digitos = util::SomenteDigitos(numero);
  if (digitos.size() != 20) return false;
  const std::string_view d = digitos;
  // The second check includes the first check digit in its body, hence one more digit and one more
  // weight.
  return DigitoModulo11(d.substr(0, 18), d[18], 1, 18) && DigitoModulo11(d.substr(0, 19), d[19], 1, 19);
}

bool ChecarCodigoNVE(std::string_view codigo) {
  auto letra = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  // The length test comes first and protects the indexing after it.
  return codigo.size() == 6 && letra(codigo[0]) && letra(codigo[1]) && texto::ApenasDigitos(codigo.substr(2));
}

}  // namespace dfe
