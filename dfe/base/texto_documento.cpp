/*
 * Tests text for digits and writes numbers at a fixed width into a caller's buffer, adding no
 * terminator.
 */
#include "dfe/base/texto_documento.h"

#include <algorithm>
#include <charconv>

namespace dfe::texto {

bool ApenasDigitos(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), EhDigito); }

void EscreverNumero(char* destino, long long numero, std::size_t largura) {
  char buffer[24];
  const auto fim = std::to_chars(buffer, buffer + sizeof buffer, std::max(numero, 0LL)).ptr;
  const std::size_t n = static_cast<std::size_t>(fim - buffer);
  // With largura 3, 7 becomes "007", while 12345 becomes "123".
  if (n >= largura) {
    std::copy_n(buffer, largura, destino);
  } else {
    std::fill_n(destino, largura - n, '0');
    std::copy_n(buffer, n, destino + (largura - n));
  }
}

}  // namespace dfe::texto
