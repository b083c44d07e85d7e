#pragma once
// The Urano scales: the weight between ":" and "g" of a text answer, which holds the ":" (or
// "N0").
#include <string>

#include "devices/scale/scale_driver.h"

namespace devices {

// Waits for a stable weight, asking with ENQ.
class TZOViBALUrano : public TZOViBALClass {
 public:
  explicit TZOViBALUrano(TZOViBAL* owner);
  double LePeso(int timeOutMs) override;
  double InterpretarRepostaPeso(const std::string& aResposta) override;

 protected:
  TZOViBALUrano(TZOViBAL* owner, std::string modeloStr);
};

// As Urano, asked with EOT.
class TZOViBALUranoUDC : public TZOViBALUrano {
 public:
  explicit TZOViBALUranoUDC(TZOViBAL* owner);
  void SolicitarPeso() override;
};

// One request and one read 600 ms later; the weight after "PESO L:", or in six characters and
// a blank before "kg". A frame holds one of the two.
class TZOViBALUranoPOP : public TZOViBALClass {
 public:
  explicit TZOViBALUranoPOP(TZOViBAL* owner);
  double LePeso(int timeOutMs) override;
  double InterpretarRepostaPeso(const std::string& aResposta) override;
};

}  // namespace devices
