#pragma once
// The Weightech scales: fixed-length frames with the weight at fixed characters.
#include <string>

#include "devices/scale/scale_driver.h"

namespace devices {

// 25 characters after the first LF; "1" first means unstable, the weight in characters 19-25.
// Waits for a stable weight.
class TZOViBALWeightechWT1000 : public TZOViBALClass {
 public:
  explicit TZOViBALWeightechWT1000(TZOViBAL* owner);
  double LePeso(int timeOutMs) override;
  double InterpretarRepostaPeso(const std::string& aResposta) override;

 protected:
  TZOViBALWeightechWT1000(TZOViBAL* owner, std::string modeloStr, int tamanho, int inicioPeso);

 private:
  int tamanho_;
  int inicioPeso_;
};

// As WT1000 with 16 characters and the weight in characters 8-14.
class TZOViBALWeightechWT3000_ABS : public TZOViBALWeightechWT1000 {
 public:
  explicit TZOViBALWeightechWT3000_ABS(TZOViBAL* owner);
};

// The weight in characters 10-15, in grams unless the answer says "kg"; a frame has its sign
// ninth.
class TZOVibalWeightechWT27R_ETH : public TZOViBALClass {
 public:
  explicit TZOVibalWeightechWT27R_ETH(TZOViBAL* owner);
  double InterpretarRepostaPeso(const std::string& aResposta) override;
};

}  // namespace devices
