/*
 * Checks the date-time value, a count of days whose fraction is the time of day, through encoding,
 * decoding, formatting, time_t and the replaceable clock. The zone and the clock are state of the
 * whole process, so the tests that set them can affect those that run later.
 */
#include "util/datetime.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "util/errors.h"

using util::DateTime;

TEST(DateTime, CountsDaysFrom18991230) {
  EXPECT_EQ(DateTime::Encode(1899, 12, 30).Value(), 0.0);
  EXPECT_EQ(DateTime::Encode(1900, 1, 1).Value(), 2.0);
  EXPECT_EQ(DateTime::Encode(2000, 1, 1).Value(), 36526.0);
  // Noon is half a day, hence the .5.
  EXPECT_DOUBLE_EQ(DateTime::Encode(2024, 2, 29, 12).Value(), 45351.5);
  EXPECT_TRUE(DateTime().IsEmpty());
}

TEST(DateTime, DecodesBackTheSameParts) {
  const DateTime dt = DateTime::Encode(2024, 3, 5, 14, 7, 9, 250);
  const util::DateParts p = dt.Decode();
  EXPECT_EQ(p.year, 2024);
  EXPECT_EQ(p.month, 3);
  EXPECT_EQ(p.day, 5);
  EXPECT_EQ(p.hour, 14);
  EXPECT_EQ(p.minute, 7);
  EXPECT_EQ(p.second, 9);
  EXPECT_EQ(p.millisecond, 250);
  // In a mask nn is the minutes and mm the months; the next check shows that the case of the
  // letters does not matter.
  EXPECT_EQ(dt.Format("dd/mm/yyyy hh:nn:ss.zzz"), "05/03/2024 14:07:09.250");
  EXPECT_EQ(dt.Format("YYYY-MM-DDTHH:NN:SS"), "2024-03-05T14:07:09");
  EXPECT_EQ(DateTime::Encode(2024, 12, 31, 23, 59, 59, 999).Format("yymmddhhnnsszzz"), "241231235959999");
  EXPECT_EQ(dt.DayOfWeek(), 3);  // Tuesday
}

TEST(DateTime, RejectsInvalidDates) {
  EXPECT_THROW(DateTime::Encode(2023, 2, 29), util::ConvertError);
  EXPECT_THROW(DateTime::Encode(2024, 13, 1), util::ConvertError);
  EXPECT_THROW(DateTime::Encode(2024, 1, 1, 24), util::ConvertError);
  EXPECT_TRUE(util::IsValidDate(2000, 2, 29));
  // 1900 is divisible by 100 but not by 400, so it is no leap year.
  EXPECT_FALSE(util::IsValidDate(1900, 2, 29));
}

TEST(DateTime, TimeTRoundTripInThePinnedZone) {
  setenv("TZ", "America/Sao_Paulo", 1);
  // Makes the C library read the changed TZ.
  tzset();
  const DateTime dt = DateTime::Encode(2024, 7, 1, 10, 30);
  EXPECT_EQ(dt.ToTimeT(), 1719840600);  // 13:30 UTC
  EXPECT_EQ(DateTime::FromTimeT(1719840600).Value(), dt.Value());
}

TEST(DateTime, ClockIsInjectable) {
  const DateTime at = DateTime::Encode(2026, 12, 12, 3, 59);
  util::SetClock(std::make_shared<util::FixedClock>(at));
  EXPECT_EQ(util::Now().Value(), at.Value());
  EXPECT_EQ(util::Today().Value(), DateTime::Encode(2026, 12, 12).Value());
  util::SetClock(nullptr);
  // The bound lies about ten years before the fixed time, so a machine dated earlier than December
  // 2026 still passes.
  EXPECT_GT(util::Now().Value(), at.Value() - 3650);
}
