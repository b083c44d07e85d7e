#pragma once
// The value of one layout field as the field writer takes it and the reader returns it:
// nothing, text, 32- or 64-bit integer, floating point, money, date-time or Boolean.
#include <cstdint>
#include <string>
#include <variant>

#include "util/currency.h"
#include "util/datetime.h"

namespace pcn {

using ValorCampo =
    std::variant<std::monostate, std::string, std::int32_t, std::int64_t, double, util::Currency, util::DateTime, bool>;

// The value as text: integers in decimal, real numbers and money in their shortest form
// with "." ("12.5"), a date-time as "dd/mm/yyyy hh:nn:ss" (the date alone at midnight),
// a Boolean as "True" or "False", nothing as "".
std::string ValorComoTexto(const ValorCampo& Valor);

// SeVerdadeiro when Condicao, else SeFalso.
inline ValorCampo EscolherVariant(bool Condicao, const ValorCampo& SeVerdadeiro, const ValorCampo& SeFalso) {
  return Condicao ? SeVerdadeiro : SeFalso;
}

}  // namespace pcn
