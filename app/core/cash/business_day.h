#pragma once
// The business day: the cash rules group an operator's movements by a day that starts at a
// boundary hour instead of midnight, so a shop open past midnight keeps one day. The sale
// screen's checks, its cash commands, the count form and the closing report all count from
// 04:00, so the count form shows, counts and previews the day the register is in. A window
// is half open, [inicio, fim): a movement stamped exactly at the boundary belongs to the day
// that starts there, never to two days. Every filter of the cash journal and of the
// declared counts goes through these two functions.
#include "util/datetime.h"

namespace app {

inline constexpr int kViradaCaixa = 4;

struct BusinessDay {
  util::DateTime inicio;  // included
  util::DateTime fim;     // excluded: the next day's start

  bool Contem(util::DateTime instante) const { return inicio <= instante && instante < fim; }
  // The calendar date the day is named after (the date of its start).
  util::DateTime Data() const { return inicio.DatePart(); }
};

// The business day named after the calendar date of `data`: that date at `horaVirada`
// to the next date at the same hour, whatever the time of `data`.
BusinessDay DiaDaData(util::DateTime data, int horaVirada);

// The business day `agora` falls in: before the boundary hour it is the one that started
// the day before.
BusinessDay DiaComercial(util::DateTime agora, int horaVirada);

}  // namespace app
