// The business-day windows of the cash rules, without a database: the window by its
// boundary hour (the cash rules' 04:00, and others), the day before the boundary, and the
// half-open ends that put an instant at the boundary in exactly one day.
#include "app/core/cash/business_day.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Fixes the month to March 2026, so a case gives only the day and the time.
util::DateTime At(int day, int hour, int minute = 0, int second = 0) {
  return util::DateTime::Encode(2026, 3, day, hour, minute, second);
}

// In this format "mm" is the month and "nn" the minutes. Comparing texts makes a failed check show
// readable dates.
std::string Text(util::DateTime at) { return at.Format("dd/mm/yyyy hh:nn:ss"); }

TEST(BusinessDay, TheWindowOfNowByTheBoundaryHour) {
  struct Case {
    int hour, minute, second;
    // The hour at which the window opens, varied by row so that 04:00 cannot be hard-wired in the
    // calculation.
    int virada;
    const char* inicio;
    const char* fim;
  };
  // Each time is taken on 14 March. At 03:59:59 with boundary 4 the day has not turned, so the
  // window opens on the 13th; one second later it opens on the 14th. 05:00 falls after boundary 4
  // but before boundary 6, so with 6 it still belongs to the 13th.
  const Case cases[] = {
      {3, 59, 59, 4, "13/03/2026 04:00:00", "14/03/2026 04:00:00"},
      {4, 0, 0, 4, "14/03/2026 04:00:00", "15/03/2026 04:00:00"},
      {23, 0, 0, 4, "14/03/2026 04:00:00", "15/03/2026 04:00:00"},
      {0, 0, 0, 4, "13/03/2026 04:00:00", "14/03/2026 04:00:00"},
      {3, 59, 59, 6, "13/03/2026 06:00:00", "14/03/2026 06:00:00"},
      {5, 0, 0, 6, "13/03/2026 06:00:00", "14/03/2026 06:00:00"},
      {6, 0, 0, 6, "14/03/2026 06:00:00", "15/03/2026 06:00:00"},
      {23, 0, 0, 6, "14/03/2026 06:00:00", "15/03/2026 06:00:00"},
  };
  for (const Case& c : cases) {
    const util::DateTime agora = At(14, c.hour, c.minute, c.second);
    SCOPED_TRACE(Text(agora) + " virada " + std::to_string(c.virada));
    const app::BusinessDay dia = app::DiaComercial(agora, c.virada);
    EXPECT_EQ(Text(dia.inicio), c.inicio);
    EXPECT_EQ(Text(dia.fim), c.fim);
    // A window must hold the very instant it was computed from, also when that instant is its
    // opening one, as in the 04:00:00 row.
    EXPECT_TRUE(dia.Contem(agora));
  }
  const app::BusinessDay virada = app::DiaComercial(util::DateTime::Encode(2026, 3, 1, 2), app::kViradaCaixa);
  EXPECT_EQ(Text(virada.inicio), "28/02/2026 04:00:00");  // across the month's end
  EXPECT_EQ(Text(virada.fim), "01/03/2026 04:00:00");
}

TEST(BusinessDay, AMovementOfYesterdayMorningBelongsToTodayOnlyUntilTheBoundary) {
  // 05:00 on the 13th lies in the window from the 13th 04:00 to the 14th 04:00, which is current
  // at 03:59 on the 14th and past at 04:00.
  const util::DateTime movimento = At(13, 5);
  EXPECT_TRUE(app::DiaComercial(At(14, 3, 59), app::kViradaCaixa).Contem(movimento));
  EXPECT_FALSE(app::DiaComercial(At(14, 4, 0), app::kViradaCaixa).Contem(movimento));
  // Data() gives midnight of the date on which the window opens, without the boundary hour.
  EXPECT_EQ(app::DiaComercial(At(14, 5, 30), app::kViradaCaixa).Data(), At(14, 0));
}

TEST(BusinessDay, TheBoundaryInstantBelongsToTheDayItStarts) {
  const util::DateTime virada = At(14, 4);
  const app::BusinessDay ontem = app::DiaComercial(At(14, 3), app::kViradaCaixa);
  const app::BusinessDay hoje = app::DiaComercial(At(14, 4), app::kViradaCaixa);
  EXPECT_FALSE(ontem.Contem(virada));
  EXPECT_TRUE(hoje.Contem(virada));
  EXPECT_EQ(ontem.fim, hoje.inicio);
  // A millisecond before the boundary still counts as yesterday, so the two windows meet without a
  // gap.
  EXPECT_TRUE(ontem.Contem(virada.AddSeconds(-0.001)));
}

TEST(BusinessDay, TheDayOfADateIgnoresItsTime) {
  // 03:59 is the telling case: DiaComercial would place it in the day of the 13th, while DiaDaData
  // takes the date as the name of the day.
  for (const util::DateTime data : {At(14, 0), At(14, 3, 59), At(14, 23, 59, 59)}) {
    SCOPED_TRACE(Text(data));
    const app::BusinessDay dia = app::DiaDaData(data, app::kViradaCaixa);
    EXPECT_EQ(Text(dia.inicio), "14/03/2026 04:00:00");
    EXPECT_EQ(Text(dia.fim), "15/03/2026 04:00:00");
    EXPECT_EQ(dia.Data(), At(14, 0));
  }
  // Midnight boundaries: the calendar day.
  const app::BusinessDay calendario = app::DiaDaData(At(14, 15), 0);
  EXPECT_EQ(Text(calendario.inicio), "14/03/2026 00:00:00");
  EXPECT_EQ(Text(calendario.fim), "15/03/2026 00:00:00");
}

}  // namespace
