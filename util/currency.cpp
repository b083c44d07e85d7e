/*
 * Does money arithmetic on whole ten-thousandths. Each operation works in 128 bits, rounds at most
 * once through DivRound, and returns to 64 bits through Checked, which throws when the result does
 * not fit. Doubles go through decimal text and Parse, so they round by the same rule as typed
 * values.
 */
#include "util/currency.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>

#include "util/errors.h"
#include "util/number_format.h"
#include "util/strings.h"

namespace util {

namespace {

std::int64_t Checked(__int128 v) {
  if (v > INT64_MAX || v < INT64_MIN) throw std::overflow_error("Valor monetário fora do limite");
  return static_cast<std::int64_t>(v);
}

// Quotient of num/den rounded half away from zero; in 64 bits when both fit, as they mostly do.
__int128 DivRound(__int128 num, __int128 den) {
  // The sign is set aside and put back at the end, so negative values round as the mirror image of
  // positive ones. den must not be 0.
  const bool negative = (num < 0) != (den < 0);
  if (num < 0) num = -num;
  if (den < 0) den = -den;
  __int128 q;
  if (num <= UINT64_MAX && den <= UINT64_MAX) {
    const auto n = static_cast<std::uint64_t>(num);
    const auto d = static_cast<std::uint64_t>(den);
    q = n / d;
    // Asks whether twice the remainder reaches d, without doubling it, which could overflow 64
    // bits. For 25 / 10 the remainder 5 equals 10 - 5, so 2 becomes 3.
    if (n % d >= d - n % d) ++q;
  } else {
    q = num / den;
    if ((num % den) * 2 >= den) ++q;
  }
  return negative ? -q : q;
}

__int128 Pow10(int n) {
  __int128 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

}  // namespace

Currency Currency::FromInt(std::int64_t units) { return FromRaw(Checked(static_cast<__int128>(units) * kScale)); }

Currency Currency::FromDouble(double value) {
  // Written as a negated range so that NaN, which fails every comparison, is refused too. Values
  // inside this range can still exceed the 64-bit limit; Checked catches those in Parse.
  if (!(value > -1e15 && value < 1e15)) throw std::overflow_error("Valor monetário fora do limite");
  // The general form switches to an exponent below 1e-4; fixed form with ten places
  // keeps the digits that decide the rounding of the fourth decimal.
  std::string text = DoubleToText(value, 15);
  if (text.find('e') != std::string::npos) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 10);
    text.assign(buffer, written.ptr);
  }
  return Parse(text);
}

// Collects the digits before and after the separator as two integers. ".5" and "5." are accepted,
// a lone sign or separator is not, and a second separator throws, so "1.234,56" is refused.
Currency Currency::Parse(std::string_view input) {
  const std::string text = Trim(input);
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  __int128 whole = 0, fraction = 0;
  int fractionDigits = 0, digits = 0;
  bool separator = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      ++digits;
      if (!separator) {
        whole = whole * 10 + (c - '0');
        // Checking after every digit also keeps the 128-bit value from overflowing on long input.
        if (whole > INT64_MAX) throw std::overflow_error("Valor monetário fora do limite");
      } else if (fractionDigits < 30) {
        // Digits after the thirtieth decimal are dropped without harm: the fifth decimal alone
        // decides the rounding.
        fraction = fraction * 10 + (c - '0');
        ++fractionDigits;
      }
    } else if ((c == '.' || c == ',') && !separator) {
      separator = true;
    } else {
      throw ConvertError("'" + text + "' não é um valor válido");
    }
  }
  if (digits == 0) throw ConvertError("'" + text + "' não é um valor válido");
  // "12.5" scales 5 up to 5000. "9.99995" rounds 99995 / 10 to 10000, a full unit that the sum
  // below carries into 10.0000.
  __int128 frac4 =
      fractionDigits <= 4 ? fraction * Pow10(4 - fractionDigits) : DivRound(fraction, Pow10(fractionDigits - 4));
  __int128 raw = whole * kScale + frac4;
  return FromRaw(Checked(negative ? -raw : raw));
}

std::string Currency::ToString(int decimals, char decimalChar) const {
  if (decimals < 0) decimals = 0;
  if (decimals > 4) decimals = 4;
  const __int128 scaled = DivRound(raw_, Pow10(4 - decimals));
  // The sign is read after rounding, so -0.0004 with two decimals prints "0.00" without a minus.
  const bool negative = scaled < 0;
  unsigned long long magnitude = static_cast<unsigned long long>(negative ? -scaled : scaled);
  // Written from the last digit, with at least one digit before the decimal separator.
  char text[32];
  char* start = text + sizeof text;
  // Runs on past the last nonzero digit until the decimals and one leading digit are written: 0.05
  // with two decimals has magnitude 5 and yields 5, 0, the separator, then 0.
  for (int written = 0; magnitude > 0 || written <= decimals; ++written) {
    if (written == decimals && decimals > 0) *--start = decimalChar;
    *--start = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  if (negative) *--start = '-';
  return std::string(start, text + sizeof text);
}

Currency Currency::Round(int decimals) const {
  if (decimals >= 4) return *this;
  if (decimals < 0) decimals = 0;
  const __int128 step = Pow10(4 - decimals);
  // 1.2350 to two places is 12350 / 100 = 123.5, rounded to 124 and scaled back to 12400. Rounding
  // up near the limit can throw.
  return FromRaw(Checked(DivRound(raw_, step) * step));
}

// Widened first, because the lowest 64-bit value has no positive counterpart; negating it throws.
Currency Currency::operator-() const { return FromRaw(Checked(-static_cast<__int128>(raw_))); }

Currency& Currency::operator+=(Currency other) {
  // Checked throws before the assignment, so a failed addition leaves the amount unchanged.
  raw_ = Checked(static_cast<__int128>(raw_) + other.raw_);
  return *this;
}

Currency& Currency::operator-=(Currency other) {
  raw_ = Checked(static_cast<__int128>(raw_) - other.raw_);
  return *this;
}

Currency operator*(Currency a, Currency b) {
  // The raw product carries the scale twice, so one factor is divided out: 1.5 * 2.5 is 15000 *
  // 25000 / 10000 = 37500, or 3.75.
  return Currency::FromRaw(Checked(DivRound(static_cast<__int128>(a.raw_) * b.raw_, Currency::kScale)));
}

Currency operator*(Currency a, std::int64_t n) { return Currency::FromRaw(Checked(static_cast<__int128>(a.raw_) * n)); }

Currency operator/(Currency a, Currency b) {
  if (b.raw_ == 0) throw std::domain_error("Divisão por zero");
  // Scaling up before dividing keeps four decimals: 10 / 3 is 100000 * 10000 / 30000, rounded to
  // 33333.
  return Currency::FromRaw(Checked(DivRound(static_cast<__int128>(a.raw_) * Currency::kScale, b.raw_)));
}

Currency operator/(Currency a, std::int64_t n) {
  if (n == 0) throw std::domain_error("Divisão por zero");
  // Each share is rounded by itself, so shares need not add up to the amount: 1.00 / 3 gives
  // 0.3333, and three of them make 0.9999.
  return Currency::FromRaw(Checked(DivRound(a.raw_, n)));
}

}  // namespace util
