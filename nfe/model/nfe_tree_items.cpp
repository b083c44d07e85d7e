/*
 * Turns a vehicle's fuel code, kept as text, into a readable description. The text is parsed
 * strictly, and a number within the table selects the entry; otherwise the original text comes
 * back.
 */
#include "nfe/model/nfe_tree_items.h"

#include <array>
#include <charconv>
#include <string_view>

namespace pcn {

namespace {

// Code n sits at index n - 1, so the entries must stay consecutive from 1.
constexpr std::array<std::string_view, 18> kDescricoesCombustivel = {
    "01 - ALCOOL",
    "02 - GASOLINA",
    "03 - DIESEL",
    "04 - GASOGENIO",
    "05 - GAS METANO",
    "06 - ELETRICO/FONTE INTERNA",
    "07 - ELETRICO/FONTE EXTERNA",
    "08 - GASOL/GAS NATURAL COMBUSTIVEL",
    "09 - ALCOOL/GAS NATURAL COMBUSTIVEL",
    "10 - DIESEL/GAS NATURAL COMBUSTIVEL",
    "11 - VIDE/CAMPO/OBSERVACAO",
    "12 - ALCOOL/GAS NATURAL VEICULAR",
    "13 - GASOLINA/GAS NATURAL VEICULAR",
    "14 - DIESEL/GAS NATURAL VEICULAR",
    "15 - GAS NATURAL VEICULAR",
    "16 - ALCOOL/GASOLINA",
    "17 - GASOLINA/ALCOOL/GAS NATURAL",
    "18 - GASOLINA/ELETRICO",
};

// The whole text as a decimal integer; 0 when it is not one.
int InteiroOuZero(std::string_view texto) {
  int valor = 0;
  const char* fim = texto.data() + texto.size();
  // from_chars stops at the first character it cannot use, so the end pointer is checked as well:
  // "02" gives 2, while "2x", " 2", an empty text and an overflowing number give 0.
  auto [ptr, ec] = std::from_chars(texto.data(), fim, valor);
  return ec == std::errc() && ptr == fim ? valor : 0;
}

}  // namespace

std::string TveicProd::CombDescricao() const {
  const int codigo = InteiroOuZero(tpComb);
  // Zero, the parser's failure value, falls below the range and so reaches the fallback.
  if (codigo >= 1 && codigo <= static_cast<int>(kDescricoesCombustivel.size()))
    return std::string(kDescricoesCombustivel[static_cast<std::size_t>(codigo - 1)]);
  return tpComb;
}

}  // namespace pcn
