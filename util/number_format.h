#pragma once
// Number and date texts that do not depend on the machine locale.
// Doubles are rounded on their 15-significant-digit decimal form, half away from zero,
// so 0.125 with two places gives 0.13 and 1.005 gives 1.01.
#include <string>
#include <string_view>

#include "util/currency.h"
#include "util/datetime.h"

namespace util {

// `decimals` places (0 or more), the given decimal character, and `thousands` between
// groups of three integer digits when it is not '\0'. "-0.00" is written as "0.00".
std::string FormatFixed(double value, int decimals, char decimalChar = '.', char thousands = '\0');

// Locale-independent conversions ("." as the decimal point whatever LC_NUMERIC says).
// General form with up to `precision` significant digits, no trailing zeros: 0.1, 1e+20.
std::string DoubleToText(double value, int precision = 15);
// The whole text must be a decimal number (sign, digits, ".", exponent); no blanks.
bool TryParseDouble(std::string_view text, double& out);

// pt-BR display: 1.234,56
std::string FormatNumberBR(double value, int decimals);
std::string FormatMoneyBR(Currency value, int decimals = 2);
std::string FormatDateBR(DateTime value);      // 05/03/2024, empty for an empty date
std::string FormatDateTimeBR(DateTime value);  // 05/03/2024 14:07:09

// Reads "1.234,56", "1234,56", "1234.56" or "-3": the last "." or "," is the decimal
// point and the other separators are dropped. Throws ConvertError on anything else.
double ParseNumberBR(std::string_view text);

// Reads money as a Brazilian writes it: "." only between groups of three integer digits,
// "," before the decimals ("1.500" is 1500, "1.500,5" 1500.50, "1,5" 1.50, "-3"); blanks
// around are ignored. Throws ConvertError saying how to write it for any other text
// ("1.50", "1.5.0", "1,5,0", "abc"), and std::overflow_error beyond what Currency holds.
Currency ParseMoneyBR(std::string_view text);

}  // namespace util
