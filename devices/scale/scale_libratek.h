#pragma once
// The Libratek scales: answers led by a two-letter state ("ST" stable, "US" unstable, "OL"
// overload or, with "-", negative).
#include <string>

#include "devices/scale/scale_driver.h"

namespace devices {

// Sends by itself: a reading listens, asking nothing, until a weight above zero comes or the
// time-out passes. The weight lies at PosIni for PosFim characters (7 and 9 when created;
// the scale component keeps the positions of the driver it replaces).
class TZOViBALLibratek : public TZOViBALClass {
 public:
  explicit TZOViBALLibratek(TZOViBAL* owner);
  double LePeso(int timeOutMs) override;
  void LeSerial(int timeOutMs) override;
};

// Asked with ENQ; the weight in characters 8-15 of the first 19. A frame is a line that begins
// with its state.
class TZOViBALLibratekWT3000IR : public TZOViBALClass {
 public:
  explicit TZOViBALLibratekWT3000IR(TZOViBAL* owner);
  double InterpretarRepostaPeso(const std::string& aResposta) override;
};

}  // namespace devices
