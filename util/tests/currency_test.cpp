/*
 * Checks the money type, a 64-bit count of ten-thousandths: 12.5 is 125000 raw. Parse and
 * FromDouble bring values in, the operators work on them, and Round and ToString reduce the
 * decimals. Raw and FromRaw let the cases reach the exact ends of the 64-bit range. Ties round
 * away from zero, and a result that does not fit throws instead of wrapping.
 */
#include "util/currency.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "util/errors.h"

using util::Currency;

TEST(Currency, ParsesTextExactlyWithHalfAwayRounding) {
  struct Case {
    const char* text;
    std::int64_t raw;
  };
  // " 3.14159 " is 31415.9 ten-thousandths and becomes 31416; 0.00005 is half of one and becomes
  // 1. The last text is the largest value that fits.
  const Case cases[] = {
      {"0", 0},       {"12", 120000},   {"12,5", 125000}, {"-12.5", -125000}, {" 3.14159 ", 31416},
      {"0.00005", 1}, {"-0.00005", -1}, {"0.00004", 0},   {"+7", 70000},      {"922337203685477.5807", INT64_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(Currency::Parse(c.text).Raw(), c.raw) << c.text;
}

TEST(Currency, RejectsTextThatIsNoValue) {
  for (const char* bad : {"", "abc", "1.2.3", "1,2,3", "-", "1e5", "12a"})
    EXPECT_THROW(Currency::Parse(bad), util::ConvertError) << bad;
  // One ten-thousandth above the largest value: the text is well formed, so the error is an
  // overflow and not a ConvertError.
  EXPECT_THROW(Currency::Parse("922337203685477.5808"), std::overflow_error);
}

TEST(Currency, FromDoubleUsesTheDecimalFormOfTheDouble) {
  EXPECT_EQ(Currency::FromDouble(1.00005).Raw(), 10001);  // binary 1.00004999... would give 10000
  EXPECT_EQ(Currency::FromDouble(-1.00005).Raw(), -10001);
  EXPECT_EQ(Currency::FromDouble(0.1 + 0.2).Raw(), 3000);
  EXPECT_EQ(Currency::FromDouble(0.00005).Raw(), 1);
  EXPECT_EQ(Currency::FromDouble(1e-12).Raw(), 0);
  EXPECT_THROW(Currency::FromDouble(1e300), std::overflow_error);
}

TEST(Currency, FormatsWithFixedDecimalsAndRounds) {
  EXPECT_EQ(Currency::Parse("0.125").ToString(2), "0.13");
  EXPECT_EQ(Currency::Parse("-0.125").ToString(2), "-0.13");
  EXPECT_EQ(Currency::Parse("1234.5").ToString(2, ','), "1234,50");
  EXPECT_EQ(Currency::Parse("-0.0001").ToString(4), "-0.0001");
  EXPECT_EQ(Currency::Parse("9.99995").ToString(0), "10");
  // A negative value that rounds to zero loses its sign.
  EXPECT_EQ(Currency::Parse("-0.004").ToString(2), "0.00");
  EXPECT_EQ(Currency::Parse("2.345").Round(2), Currency::Parse("2.35"));
  EXPECT_EQ(Currency::Parse("-2.345").Round(2), Currency::Parse("-2.35"));
  EXPECT_EQ(Currency::Parse("7.25").ToString(1), "7.3");
  EXPECT_EQ(Currency::Parse("7.2504").ToString(3), "7.250");
  EXPECT_EQ(Currency::Parse("7").ToString(7), "7.0000") << "more than four decimals write four";
  EXPECT_EQ(Currency::Parse("7.5").ToString(-1), "8") << "fewer than none write none";
  // INT64_MIN has no positive counterpart in 64 bits, so its digits cannot come from a plain
  // negation.
  EXPECT_EQ(Currency::FromRaw(INT64_MIN).ToString(4), "-922337203685477.5808");
  // Adding half a unit to this raw value before dividing would overflow 64 bits.
  EXPECT_EQ(Currency::FromRaw(INT64_MAX).ToString(0), "922337203685478");
}

TEST(Currency, ProductsBeyondSixtyFourBitsRoundHalfAwayFromZero) {
  // The raw product, about 6e19, exceeds 64 bits before it is divided by 10000; the exact quotient
  // ends in 1.5 and rounds to 2.
  EXPECT_EQ((Currency::FromRaw(4000000000000001) * Currency::Parse("1.5")).Raw(), 6000000000000002);
  EXPECT_EQ((Currency::FromRaw(-4000000000000001) * Currency::Parse("1.5")).Raw(), -6000000000000002);
}

TEST(Currency, ArithmeticIsExactAndOverflowThrows) {
  const Currency price = Currency::Parse("3.33");
  EXPECT_EQ(price * 3, Currency::Parse("9.99"));
  EXPECT_EQ(price * Currency::Parse("1.5"), Currency::Parse("4.995"));
  EXPECT_EQ(Currency::Parse("10") / Currency::Parse("3"), Currency::Parse("3.3333"));
  EXPECT_EQ(Currency::Parse("-10") / 3, Currency::Parse("-3.3333"));
  EXPECT_EQ(Currency::Parse("0.1") + Currency::Parse("0.2"), Currency::Parse("0.3"));
  EXPECT_LT(Currency::Parse("-1"), Currency());
  EXPECT_THROW(Currency::FromRaw(INT64_MAX) + Currency::FromRaw(1), std::overflow_error);
  EXPECT_THROW(Currency::FromRaw(INT64_MAX) * Currency::FromInt(2), std::overflow_error);
  EXPECT_THROW(price / Currency(), std::domain_error);
}
