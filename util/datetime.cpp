/*
 * Turns calendar dates and times into day counts and back, formats them, and supplies the current
 * time through a replaceable clock. Fields enter through TryEncode, which checks them, and come
 * back through Decode, on which Format and both time_t conversions are built. Before day 0 the
 * whole part counts days backwards while the fraction still runs forward from midnight, so
 * encoding and decoding must keep to the same convention.
 */
#include "util/datetime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "util/errors.h"

namespace util {

namespace {

// Days from 1899-12-30 to 1970-01-01.
constexpr double kUnixEpoch = 25569.0;

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
long long DaysFromCivil(int y, int m, int d) {
  // The year is counted from March, so that a leap day falls at its end; January and February
  // belong to the year before. 1970-01-01 becomes year 1969 with yoe 369, doy 306 and doe 135080,
  // and 4 * 146097 + 135080 - 719468 gives 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  // Shifts negative counts so the division rounds down, which keeps doe within 0..146096.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// The calendar fields of the parts, to the second.
std::tm CalendarTime(const DateParts& p) {
  std::tm time{};
  time.tm_year = p.year - 1900;
  time.tm_mon = p.month - 1;
  time.tm_mday = p.day;
  time.tm_hour = p.hour;
  time.tm_min = p.minute;
  time.tm_sec = p.second;
  return time;
}

class SystemClock : public Clock {
 public:
  DateTime Now() const override {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return DateTime::FromTimeT(seconds).AddSeconds(static_cast<double>(ms) / 1000.0);
  }
};

std::mutex clockMutex;
std::shared_ptr<const Clock>& CurrentClock() {
  static std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>();
  return clock;
}

}  // namespace

int DaysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Zero days makes IsValidDate refuse every day of a month outside 1..12, and the array index
  // stays in range.
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && day >= 1 && day <= DaysInMonth(year, month);
}

// `out` is left untouched when a field is out of range.
bool DateTime::TryEncode(const DateParts& p, DateTime& out) {
  if (!IsValidDate(p.year, p.month, p.day) || p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59 ||
      p.second < 0 || p.second > 59 || p.millisecond < 0 || p.millisecond > 999)
    return false;
  const double days = static_cast<double>(DaysFromCivil(p.year, p.month, p.day)) + kUnixEpoch;
  const double time = (((p.hour * 60.0 + p.minute) * 60.0 + p.second) * 1000.0 + p.millisecond) / 86400000.0;
  // Before day 0 the time is subtracted: 1899-12-29 06:00 is day -1 with 0.25, stored as -1.25,
  // and Decode takes the fraction's absolute value to get 06:00 back.
  out = DateTime(days >= 0 ? days + time : days - time);
  return true;
}

DateTime DateTime::Encode(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  DateTime out;
  if (!TryEncode({year, month, day, hour, minute, second, millisecond}, out)) throw ConvertError("Data inválida");
  return out;
}

DateParts DateTime::Decode() const {
  DateParts p;
  const double whole = std::trunc(value_);
  // Rounding absorbs the double's inexact fraction, which truncation could turn into one
  // millisecond less.
  long long totalMs = std::llround(std::fabs(value_ - whole) * 86400000.0);
  long long days = static_cast<long long>(whole);
  if (totalMs >= 86400000) {  // rounding carried into the next day
    totalMs -= 86400000;
    days += value_ >= 0 ? 1 : -1;
  }
  CivilFromDays(days - static_cast<long long>(kUnixEpoch), p.year, p.month, p.day);
  p.millisecond = static_cast<int>(totalMs % 1000);
  p.second = static_cast<int>(totalMs / 1000 % 60);
  p.minute = static_cast<int>(totalMs / 60000 % 60);
  p.hour = static_cast<int>(totalMs / 3600000);
  return p;
}

// Truncates toward zero, not down, so -1.25 gives its own day, -1.
DateTime DateTime::DatePart() const { return DateTime(std::trunc(value_)); }
double DateTime::TimePart() const { return std::fabs(value_ - std::trunc(value_)); }

int DateTime::DayOfWeek() const {
  // 1899-12-30 was a Saturday.
  const long long days = static_cast<long long>(std::trunc(value_));
  // The remainder may be negative, so 7 is added first. Day 0 gives 13 % 7 + 1 = 7, Saturday; day
  // -1 gives 12 % 7 + 1 = 6, Friday.
  return static_cast<int>(((days % 7) + 7 + 6) % 7) + 1;
}

DateTime DateTime::FromTimeT(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  // tm_sec may be 60 at a leap second, which TryEncode would refuse, so it is held at 59.
  return Encode(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec > 59 ? 59 : local.tm_sec);
}

std::time_t DateTime::ToTimeT() const {
  std::tm local = CalendarTime(Decode());
  // Lets mktime work out whether daylight saving applies; the 0 left by CalendarTime would claim
  // standard time.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

std::time_t DateTime::ToTimeTUtc() const {
  std::tm utc = CalendarTime(Decode());
  return timegm(&utc);
}

std::string DateTime::Format(std::string_view pattern) const {
  const DateParts p = Decode();
  std::string out;
  auto number = [&out](int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    out += buffer;
  };
  auto at = [&pattern](std::size_t i, std::string_view token) {
    if (i + token.size() > pattern.size()) return false;
    for (std::size_t k = 0; k < token.size(); ++k)
      if ((pattern[i + k] | 0x20) != token[k]) return false;
    return true;
  };
  for (std::size_t i = 0; i < pattern.size();) {
    // Tested before "yy", which would otherwise match the same text twice. Months are "mm" and
    // minutes "nn", whatever stands around them.
    if (at(i, "yyyy")) {
      number(p.year, 4);
      i += 4;
    } else if (at(i, "yy")) {
      number(p.year % 100, 2);
      i += 2;
    } else if (at(i, "mm")) {
      number(p.month, 2);
      i += 2;
    } else if (at(i, "dd")) {
      number(p.day, 2);
      i += 2;
    } else if (at(i, "hh")) {
      number(p.hour, 2);
      i += 2;
    } else if (at(i, "nn")) {
      number(p.minute, 2);
      i += 2;
    } else if (at(i, "ss")) {
      number(p.second, 2);
      i += 2;
    } else if (at(i, "zzz")) {
      number(p.millisecond, 3);
      i += 3;
    } else
      out += pattern[i++];
  }
  return out;
}

void SetClock(std::shared_ptr<const Clock> clock) {
  std::lock_guard lock(clockMutex);
  CurrentClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

DateTime Now() {
  std::shared_ptr<const Clock> clock;
  {
    std::lock_guard lock(clockMutex);
    clock = CurrentClock();
  }
  // Called outside the lock on a copied pointer, so a slow clock does not hold up SetClock, and a
  // clock replaced meanwhile lives until its call returns.
  return clock->Now();
}

DateTime Today() { return Now().DatePart(); }

}  // namespace util
