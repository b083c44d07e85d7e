/*
 * Splits a text into lines and joins lines with CR LF; splitting a joined list gives the same
 * lines back, if none contains a break.
 */
#include "dfe/layout/text_lines.h"

namespace pcn {

std::vector<std::string> DividirLinhas(std::string_view Texto) {
  std::vector<std::string> linhas;
  std::size_t inicio = 0;
  while (inicio < Texto.size()) {
    const std::size_t fim = Texto.find_first_of("\r\n", inicio);
    if (fim == std::string_view::npos) {
      linhas.emplace_back(Texto.substr(inicio));
      break;
    }
    linhas.emplace_back(Texto.substr(inicio, fim - inicio));
    // CR LF is skipped as one break: in "a\r\nb" inicio moves from 1 to 3.
    inicio = fim + (Texto.compare(fim, 2, "\r\n") == 0 ? 2 : 1);
  }
  return linhas;
}

std::string JuntarLinhas(const std::vector<std::string>& Linhas) {
  std::size_t tamanho = 0;
  for (const std::string& linha : Linhas) tamanho += linha.size() + 2;
  std::string texto;
  texto.reserve(tamanho);
  for (const std::string& linha : Linhas) texto.append(linha).append("\r\n");
  return texto;
}

}  // namespace pcn
