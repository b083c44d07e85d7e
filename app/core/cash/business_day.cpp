#include "app/core/cash/business_day.h"

namespace app {

namespace {

// The boundary hour of the calendar date of `data`, encoded as the clock encodes its
// instants, so a movement stamped at the boundary compares equal to it.
util::DateTime Virada(util::DateTime data, int horaVirada) {
  const util::DateParts dia = data.DatePart().Decode();
  return util::DateTime::Encode(dia.year, dia.month, dia.day, horaVirada);
}

}  // namespace

BusinessDay DiaDaData(util::DateTime data, int horaVirada) {
  return {Virada(data, horaVirada), Virada(data.DatePart().AddDays(1), horaVirada)};
}

BusinessDay DiaComercial(util::DateTime agora, int horaVirada) {
  const BusinessDay hoje = DiaDaData(agora, horaVirada);
  return agora < hoje.inicio ? DiaDaData(agora.DatePart().AddDays(-1), horaVirada) : hoje;
}

}  // namespace app
