#pragma once
// The Digitron scales: the weight in the first characters of the answer, two decimals; an
// empty answer or field, or an unknown status, is a read error.
#include <string>

#include "devices/scale/scale_driver.h"

namespace devices {

// A frame opens with STX: its first 10 characters, without the STX, cut before ETX.
class TZOViBALDigitron : public TZOViBALClass {
 public:
  explicit TZOViBALDigitron(TZOViBAL* owner);
  double InterpretarRepostaPeso(const std::string& aResposta) override;
};

// The first 8 characters, without the leading "D", "E", "F" and "@" markers.
class TZOViBALDigitron_UL : public TZOViBALClass {
 public:
  explicit TZOViBALDigitron_UL(TZOViBAL* owner);
  double InterpretarRepostaPeso(const std::string& aResposta) override;
};

}  // namespace devices
