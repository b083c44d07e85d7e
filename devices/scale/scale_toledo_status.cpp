/*
 * Decodes Toledo status bytes with bit masks: byte A becomes a power of ten to divide by, byte B
 * the first state that applies.
 */
#include "devices/scale/scale_toledo_status.h"

#include <cmath>

#include "devices/scale/scale_weight_text.h"

namespace devices {

namespace {

constexpr unsigned kDecimalPointBits = 0x07;
constexpr int kWholeNumberCode = 2;

constexpr unsigned kNegativeBit = 0x02;
constexpr unsigned kOutOfRangeBit = 0x04;
constexpr unsigned kMotionBit = 0x08;

bool Has(char status, unsigned bit) { return (static_cast<unsigned char>(status) & bit) != 0; }

}  // namespace

double DivisorFromStatusA(char statusA) {
  const int code = static_cast<int>(static_cast<unsigned char>(statusA) & kDecimalPointBits);
  // Code 4 gives 100, so 001234 means 12.34; code 0 gives 0.01, and dividing by it multiplies by
  // 100.
  return std::pow(10.0, code - kWholeNumberCode);
}

std::optional<double> StateFromStatusB(char statusB) {
  const bool negative = Has(statusB, kNegativeBit);
  // This comes before the motion test, so a byte with both bits set (0x0C) is overload, not
  // unstable.
  if (Has(statusB, kOutOfRangeBit)) return negative ? kWeightNegative : kWeightOverload;
  if (Has(statusB, kMotionBit)) return kWeightUnstable;
  if (negative) return kWeightNegative;
  return std::nullopt;
}

}  // namespace devices
