#pragma once
// The status bytes of the Toledo continuous output (STX, status bytes A, B and C, six digits of
// weight, six of tare, CR), the frame that Toledo indicators send and that many others copy. The
// weight digits carry neither decimal point nor sign: status byte A places the decimal point in
// its bits 0 to 2, status byte B tells the sign (bit 1), the weight out of range (bit 2) and the
// scale in motion (bit 3). Bit 7 may carry parity; no bit read here is near it.
#include <optional>

namespace devices {

// What the six weight digits are divided by to give kilograms, from status byte A: codes 0 and 1
// are weights counted in hundreds and tens (a divisor below 1), 2 a whole number, 3 to 7 one to
// five decimals.
double DivisorFromStatusA(char statusA);

// The status value status byte B gives: out of range with the minus sign is under zero
// (negative), without it over capacity (overload); else in motion is unstable, else the minus
// sign is negative. Nothing for a stable, positive weight.
std::optional<double> StateFromStatusB(char statusB);

}  // namespace devices
