/*
 * Translates between state abbreviations and numeric codes by scanning one fixed table from the
 * top, so both directions read the same rows and a miss falls through to the value after the loop.
 */
#include "dfe/layout/ibge_state_codes.h"

namespace pcn {
namespace {

struct EstadoIBGE {
  std::string_view uf;
  int codigo;
};

// No abbreviation and no code stands twice, so a round trip gives back its start: "SP" to 35 to
// "SP".
constexpr EstadoIBGE kEstados[] = {{"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53},
                                   {"ES", 32}, {"GO", 52}, {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15},
                                   {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22}, {"RJ", 33}, {"RN", 24}, {"RS", 43},
                                   {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17}};

}  // namespace

int UFParaCodigoUF(std::string_view uf) {
  for (const EstadoIBGE& estado : kEstados) {
    if (estado.uf == uf) return estado.codigo;
  }
  return -1;
}

std::string CodigoUFParaUF(int codigo) {
  for (const EstadoIBGE& estado : kEstados) {
    if (estado.codigo == codigo) return std::string(estado.uf);
  }
  return {};
}

}  // namespace pcn
