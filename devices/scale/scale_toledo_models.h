#pragma once
// The drivers of the other Toledo scales, each with its own framing of the weight.
#include <string>

#include "devices/scale/scale_driver.h"

namespace devices {

// Answers two lines; the second, 16 or 17 characters starting with STX, holds the weight
// (three or two decimals) and a status letter. A frame without such a second line is a piece.
// Its request keeps pending input.
class TZOViBALToledo2090 : public TZOViBALClass {
 public:
  explicit TZOViBALToledo2090(TZOViBAL* owner);
  void SolicitarPeso() override;
  double InterpretarRepostaPeso(const std::string& aResposta) override;
};

// Sends frames ended by CR with the weight after a backquote; a reading is five frames, stable
// when the last three agree.
class TZOViBALToledo2180 : public TZOViBALClass {
 public:
  explicit TZOViBALToledo2180(TZOViBAL* owner);
  void LeSerial(int timeOutMs) override;
  double InterpretarRepostaPeso(const std::string& aResposta) override;

 protected:
  TZOViBALToledo2180(TZOViBAL* owner, std::string modeloStr);
};

class TZOViBALToledoTi420 : public TZOViBALToledo2180 {
 public:
  explicit TZOViBALToledoTi420(TZOViBAL* owner);
};

// The Toledo continuous output (STX, status bytes, six weight digits, ...): the six digits are
// the reading itself, not divided; status byte B, the third character, says in motion,
// negative or over capacity ahead of them, as for the Toledo model.
class TZOViBALToledo9091_8530_8540 : public TZOViBALClass {
 public:
  explicit TZOViBALToledo9091_8530_8540(TZOViBAL* owner);
  double InterpretarRepostaPeso(const std::string& aResposta) override;
};

// A weight and a second field after STX, with the status in the answer's third character;
// the reading keeps only the frame between STX and ETX as its answer.
class TZOViBALToledo2090N : public TZOViBALClass {
 public:
  explicit TZOViBALToledo2090N(TZOViBAL* owner);
  double InterpretarRepostaPeso(const std::string& aResposta) override;
};

// The last frame between STX and CR, led by "S+", "S-", "D+" or "D-".
class TZOViBALToledoBCS21 : public TZOViBALClass {
 public:
  explicit TZOViBALToledoBCS21(TZOViBAL* owner);
  double InterpretarRepostaPeso(const std::string& aResposta) override;
};

}  // namespace devices
