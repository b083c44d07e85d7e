/*
 * Strips spaces and upper-cases a serial, so differently typed forms compare equal.
 */
#include "dfe/numero_serie.h"

#include "util/strings.h"

namespace dfe {

std::string NormalizarNumeroSerie(const std::string& numeroSerie) {
  return util::Trim(util::UpperCase(util::ReplaceAll(numeroSerie, " ", "")));
}

}  // namespace dfe
