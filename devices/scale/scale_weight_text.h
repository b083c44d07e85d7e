#pragma once
// Reading the weight field of a scale's answer. A reading is a weight in kilograms (0 or
// above) or one of the status values below. Numbers are read with an explicit decimal
// separator, never through the machine or program locale, so no reading depends on (or
// changes) how the rest of the program formats numbers.
#include <optional>
#include <string>
#include <string_view>

namespace devices {

constexpr double kWeightUnstable = -1;
constexpr double kWeightNegative = -2;
constexpr double kWeightReadError = -9;
constexpr double kWeightOverload = -10;
constexpr double kWeightToledoC = -11;
constexpr double kWeightToledoE = -12;

// The decimal separator of the checkout's settings (pt-BR), the one the drivers that read a
// field "as it stands" expect.
constexpr char kWeightDecimalSeparator = ',';

// Every "." and "," made the decimal separator.
std::string NormalizeSeparators(std::string_view text);

// The trimmed text as a decimal number with kWeightDecimalSeparator (sign and digits, no
// exponent; blanks between a leading sign and the digits allowed); nothing when it is not one.
std::optional<double> ReadDecimal(std::string_view text);
// The trimmed text as a whole number (sign and digits, 32 bits; blanks between a leading sign
// and the digits allowed); nothing otherwise.
std::optional<long long> ReadInteger(std::string_view text);

// A parsed weight below zero is the "negative" status, so it can never be taken for another
// status value (a field of -1000 grams is not "unstable").
double NotNegative(double weight);

// The standard conversion: with `normalize` every "." and "," becomes the decimal separator;
// a trimmed field without the separator is an integer divided by `divisor`, one with it a
// decimal number. Negative results are kWeightNegative; nothing when the field is no number.
std::optional<double> StandardWeight(std::string_view field, double divisor, bool normalize = true);
// A decimal number (after NormalizeSeparators), negative results made kWeightNegative.
std::optional<double> DecimalWeight(std::string_view field);

// The field of the Filizola and Magna frames, "." and "," made the decimal separator: shorter
// than 11 characters, the standard conversion with divisor 1000; longer, its first six
// characters as a decimal number divided by 1000.
std::optional<double> ShortOrLongWeight(std::string_view field);

// Whether bit 3 (value 8) of the character at 1-based `position` is set: the status bit by
// which Toledo and Magellan scales say their weight has two decimals.
bool HasTwoDecimalsBit(std::string_view text, std::size_t position);

// The status letter that starts the trimmed field: "I" unstable, "N" negative, "S" overload,
// anything else `otherwise`.
double StatusFromLetter(std::string_view field, double otherwise);

}  // namespace devices
