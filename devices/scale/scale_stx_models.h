#pragma once
// Scales whose answer is a frame marked by control bytes (STX, ETX, SOH, CR).
#include <string>

#include "devices/scale/scale_driver.h"

namespace devices {

// The weight between STX and ETX (or CR); a frame opens with STX. Waits for a stable weight.
class TZOViBALFilizola : public TZOViBALClass {
 public:
  explicit TZOViBALFilizola(TZOViBAL* owner);
  double LePeso(int timeOutMs) override;
  double InterpretarRepostaPeso(const std::string& aResposta) override;
};

// Asked with "W"; a frame opens with STX, and a long one carries the two-decimals bit in its
// 9th character.
class TZOViBALMagellan : public TZOViBALClass {
 public:
  explicit TZOViBALMagellan(TZOViBAL* owner);
  void SolicitarPeso() override;
  double InterpretarRepostaPeso(const std::string& aResposta) override;
};

// The weight 14 characters after the last STX; the reading keeps the answer from that STX.
// Waits for a stable weight.
class TZOViBALMarelCG62XL : public TZOViBALClass {
 public:
  explicit TZOViBALMarelCG62XL(TZOViBAL* owner);
  double LePeso(int timeOutMs) override;
  double InterpretarRepostaPeso(const std::string& aResposta) override;
};

// Sends by itself (nothing is asked): a frame from STX to CR, whose first character, when it
// is a letter, is the weight's status.
class TZOViBALPrecision : public TZOViBALClass {
 public:
  explicit TZOViBALPrecision(TZOViBAL* owner);
  void SolicitarPeso() override {}
  double InterpretarRepostaPeso(const std::string& aResposta) override;
};

// Sends by itself (nothing is asked): STX and seven characters of weight, then "MP" or "MN".
class TZOViBALLenkeLK2500 : public TZOViBALClass {
 public:
  explicit TZOViBALLenkeLK2500(TZOViBAL* owner);
  void SolicitarPeso() override {}
  double InterpretarRepostaPeso(const std::string& aResposta) override;
};

// Sends by itself: SOH, the weight, "E" (stable) or "I", STX. A reading listens until the
// weight is stable.
class TZOViBALLider : public TZOViBALClass {
 public:
  explicit TZOViBALLider(TZOViBAL* owner);
  double LePeso(int timeOutMs) override;
  double InterpretarRepostaPeso(const std::string& aResposta) override;

 protected:
  std::string FechoLeitura() const override;
};

}  // namespace devices
