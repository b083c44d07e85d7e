#pragma once
// Date-time value: days since 1899-12-30 as a double, the fraction being the time of
// day. 0 means "no date" (empty). Conversions to and from the calendar treat the value
// as local time; the process time zone decides only Now() and the time_t conversions.
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

namespace util {

struct DateParts {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

class DateTime {
 public:
  constexpr DateTime() = default;
  constexpr explicit DateTime(double days) : value_(days) {}

  static DateTime Encode(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         int millisecond = 0);  // throws ConvertError on an invalid date
  static bool TryEncode(const DateParts& parts, DateTime& out);
  static DateTime FromTimeT(std::time_t t);  // local time of the process time zone

  constexpr double Value() const { return value_; }
  constexpr bool IsEmpty() const { return value_ == 0; }
  DateParts Decode() const;        // rounded to the millisecond
  DateTime DatePart() const;       // midnight of the same day
  double TimePart() const;         // fraction of the day
  int DayOfWeek() const;           // 1 = Sunday .. 7 = Saturday
  std::time_t ToTimeT() const;     // the value read as local time
  std::time_t ToTimeTUtc() const;  // the value read as UTC

  DateTime AddDays(double days) const { return DateTime(value_ + days); }
  DateTime AddSeconds(double seconds) const { return DateTime(value_ + seconds / 86400.0); }

  // Pattern tokens (case-insensitive): yyyy, yy, mm, dd, hh, nn, ss, zzz; anything else
  // is copied. "dd/mm/yyyy hh:nn:ss" gives 05/03/2024 14:07:09. Empty dates format too.
  std::string Format(std::string_view pattern) const;

  friend constexpr auto operator<=>(DateTime, DateTime) = default;

 private:
  double value_ = 0;
};

bool IsValidDate(int year, int month, int day);
int DaysInMonth(int year, int month);

// The clock the program reads. Tests install their own through SetClock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() const = 0;
};
void SetClock(std::shared_ptr<const Clock> clock);  // nullptr restores the system clock
DateTime Now();
DateTime Today();

// A clock that always answers the same instant.
class FixedClock : public Clock {
 public:
  explicit FixedClock(DateTime at) : at_(at) {}
  DateTime Now() const override { return at_; }

 private:
  DateTime at_;
};

}  // namespace util
