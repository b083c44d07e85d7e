#pragma once
// Fixed-point money: a signed 64-bit count of ten-thousandths (four decimals).
// Every conversion that has to drop digits rounds half away from zero
// (0.00005 -> 0.0001, -0.00005 -> -0.0001); arithmetic that overflows throws
// std::overflow_error instead of wrapping.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace util {

class Currency {
 public:
  static constexpr std::int64_t kScale = 10000;

  constexpr Currency() = default;
  static constexpr Currency FromRaw(std::int64_t raw) {
    Currency c;
    c.raw_ = raw;
    return c;
  }
  static Currency FromInt(std::int64_t units);
  // The double is read through its shortest round-trip decimal text (15 significant
  // digits), so 1.00005 becomes 1.0001 and not 1.0000 as binary rounding would give.
  static Currency FromDouble(double value);
  // Optional sign, digits and at most one decimal separator, "." or ","; blanks around
  // are ignored. Throws ConvertError for anything else.
  static Currency Parse(std::string_view text);

  constexpr std::int64_t Raw() const { return raw_; }
  double ToDouble() const { return static_cast<double>(raw_) / kScale; }
  // Fixed decimals (0 to 4) with "." or the given separator, no grouping: "-12.50".
  std::string ToString(int decimals = 4, char decimalChar = '.') const;
  // Rounded half away from zero to `decimals` places (0 to 4).
  Currency Round(int decimals) const;
  bool IsZero() const { return raw_ == 0; }

  Currency operator-() const;
  Currency& operator+=(Currency other);
  Currency& operator-=(Currency other);
  friend Currency operator+(Currency a, Currency b) { return a += b; }
  friend Currency operator-(Currency a, Currency b) { return a -= b; }
  friend Currency operator*(Currency a, Currency b);
  friend Currency operator*(Currency a, std::int64_t n);
  friend Currency operator*(std::int64_t n, Currency a) { return a * n; }
  friend Currency operator/(Currency a, Currency b);  // throws std::domain_error on zero
  friend Currency operator/(Currency a, std::int64_t n);

  friend constexpr auto operator<=>(Currency, Currency) = default;
  friend constexpr bool operator==(Currency, Currency) = default;

 private:
  std::int64_t raw_ = 0;
};

}  // namespace util
