/*
 * Pins the Brazilian daylight saving calendar from its parts up to the final question. Easter
 * gives Carnival, Sundays of a month and Carnival give the limits of a season, and
 * EmHorarioDeVerao puts a state and a moment against those limits. A failure in an early test
 * therefore tends to explain failures in the later ones.
 */
#include "dfe/layout/daylight_saving.h"

#include <gtest/gtest.h>

namespace pcn {
namespace {

using util::DateTime;

TEST(DaylightSaving, EasterAndCarnival) {
  EXPECT_EQ(DomingoDePascoa(2012), DateTime::Encode(2012, 4, 8));
  EXPECT_EQ(DomingoDePascoa(2018), DateTime::Encode(2018, 4, 1));
  EXPECT_EQ(DomingoDePascoa(2019), DateTime::Encode(2019, 4, 21));
  EXPECT_EQ(DomingoDePascoa(2008), DateTime::Encode(2008, 3, 23));
  // Carnival Tuesday is 47 days before Easter: 8 April 2012 less 47 days is 21 February.
  EXPECT_EQ(TercaDeCarnaval(2012), DateTime::Encode(2012, 2, 21));
  EXPECT_EQ(TercaDeCarnaval(2018), DateTime::Encode(2018, 2, 13));
}

TEST(DaylightSaving, SundaysOfAMonth) {
  // October 2017 begins on a Sunday, so day 1 itself has to count as the first one, and the third
  // is 1 + 14 = 15.
  EXPECT_EQ(PrimeiroDomingo(2017, 10), DateTime::Encode(2017, 10, 1));
  EXPECT_EQ(TerceiroDomingo(2017, 10), DateTime::Encode(2017, 10, 15));
  EXPECT_EQ(PrimeiroDomingo(2018, 11), DateTime::Encode(2018, 11, 4));
  EXPECT_EQ(TerceiroDomingo(2012, 2), DateTime::Encode(2012, 2, 19));
}

TEST(DaylightSaving, StartAndEndOfTheSeasons) {
  EXPECT_EQ(InicioHorarioDeVerao(2017), DateTime::Encode(2017, 10, 15));
  EXPECT_EQ(InicioHorarioDeVerao(2018), DateTime::Encode(2018, 11, 4));
  // An empty date stands for a year without a season start; likewise 2020 has no end, since
  // nothing began in 2019.
  EXPECT_TRUE(InicioHorarioDeVerao(2019).IsEmpty());
  // In 2012 the third Sunday of February was Carnival's, so the season ran a week longer.
  EXPECT_EQ(FimHorarioDeVerao(2012), DateTime::Encode(2012, 2, 26));
  EXPECT_EQ(FimHorarioDeVerao(2018), DateTime::Encode(2018, 2, 18));
  EXPECT_EQ(FimHorarioDeVerao(2019), DateTime::Encode(2019, 2, 17));
  EXPECT_TRUE(FimHorarioDeVerao(2020).IsEmpty());
}

TEST(DaylightSaving, OnlyTheStatesThatObservedItAndOnlyInTheSeason) {
  // Both limits belong to the season: midnight of the first day and midnight of the last day are
  // true, one second before or after is false. Noon on 25 February 2012 is true only because
  // Carnival moved the end to the 26th. State abbreviations are case-sensitive.
  struct Caso {
    const char* uf;
    DateTime quando;
    bool verao;
  } casos[] = {
      {"SP", DateTime::Encode(2017, 10, 14, 23, 59, 59), false},
      {"SP", DateTime::Encode(2017, 10, 15), true},
      {"SP", DateTime::Encode(2018, 2, 18), true},
      {"SP", DateTime::Encode(2018, 2, 18, 0, 0, 1), false},
      {"SP", DateTime::Encode(2018, 11, 3, 23), false},
      {"SP", DateTime::Encode(2018, 11, 4), true},
      {"SP", DateTime::Encode(2019, 2, 17), true},
      {"SP", DateTime::Encode(2019, 2, 17, 0, 0, 1), false},
      {"SP", DateTime::Encode(2019, 12, 1), false},
      {"SP", DateTime::Encode(2012, 2, 25, 12), true},
      {"RS", DateTime::Encode(2012, 2, 26), true},
      {"RS", DateTime::Encode(2012, 2, 26, 0, 0, 1), false},
      {"BA", DateTime::Encode(2017, 12, 1), false},
      {"AM", DateTime::Encode(2017, 12, 1), false},
      {"sp", DateTime::Encode(2017, 12, 1), false},
  };
  for (const Caso& caso : casos) {
    EXPECT_EQ(EmHorarioDeVerao(caso.uf, caso.quando), caso.verao)
        << caso.uf << " " << caso.quando.Format("yyyy-mm-dd hh:nn:ss");
  }
}

}  // namespace
}  // namespace pcn
