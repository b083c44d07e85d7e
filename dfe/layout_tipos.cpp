/*
 * Scans a fixed table for a state abbreviation and gives its numeric code.
 */
#include "dfe/layout_tipos.h"

#include <array>
#include <utility>

namespace dfe {

int CodigoDaSiglaUFExata(std::string_view uf) {
  static constexpr std::array<std::pair<std::string_view, int>, 27> kEstados{{
      {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53},
      {"ES", 32}, {"GO", 52}, {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15},
      {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22}, {"RJ", 33}, {"RN", 24}, {"RS", 43},
      {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17},
  }};
  for (const auto& [sigla, codigo] : kEstados)
    if (sigla == uf) return codigo;
  // No entry has code 0, so 0 can only mean no match: "SP" gives 35, "sp" gives 0.
  return 0;
}

}  // namespace dfe
