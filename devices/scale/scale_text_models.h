#pragma once
// Scales whose weight is found by text markers or at fixed positions of the answer.
#include <string>

#include "devices/scale/scale_driver.h"

namespace devices {

// Three numbers marked "kg L", "kg T" and "kg B"; a reading is four answers ended by CR,
// stable when the last three agree.
class TZOViBALLucasTec : public TZOViBALClass {
 public:
  explicit TZOViBALLucasTec(TZOViBAL* owner);
  void LeSerial(int timeOutMs) override;
  double InterpretarRepostaPeso(const std::string& aResposta) override;
};

// Asked with "P"; the weight between a blank and "k" after the last TAB. A frame holds a TAB.
class TZOViBALMagna : public TZOViBALClass {
 public:
  explicit TZOViBALMagna(TZOViBAL* owner);
  void SolicitarPeso() override;
  double InterpretarRepostaPeso(const std::string& aResposta) override;
};

// Seven characters after "+", a decimal number. A frame has at least the sign and six
// characters before its closing byte.
class TZOViBALRinnert : public TZOViBALClass {
 public:
  explicit TZOViBALRinnert(TZOViBAL* owner);
  double LePeso(int timeOutMs) override;
  double InterpretarRepostaPeso(const std::string& aResposta) override;

 protected:
  TZOViBALRinnert(TZOViBAL* owner, std::string modeloStr);
  // The seven characters after "+" when their last is not ETX.
  virtual std::string CampoSemEtx(const std::string& campo) const { return campo; }
};

// As Rinnert; seven characters not ended by ETX keep only their digits.
class TZOViBALMuller : public TZOViBALRinnert {
 public:
  explicit TZOViBALMuller(TZOViBAL* owner);

 protected:
  std::string CampoSemEtx(const std::string& campo) const override;
};

// Digits may come as the Latin-1 bytes B0-B9 and the answer may hold "[CR]" and "[LF]". A
// frame has at least the weight's six characters and its E or O before its line end.
class TZOViBALSaturno : public TZOViBALClass {
 public:
  explicit TZOViBALSaturno(TZOViBAL* owner);
  double InterpretarRepostaPeso(const std::string& aResposta) override;
};

// The weight written backwards in characters 2 to 8.
class TZOViBALAFTS : public TZOViBALClass {
 public:
  explicit TZOViBALAFTS(TZOViBAL* owner);
  double InterpretarRepostaPeso(const std::string& aResposta) override;
};

// The weight in characters 4 to 10.
class TZOViBALMicheletti : public TZOViBALClass {
 public:
  explicit TZOViBALMicheletti(TZOViBAL* owner);
  double InterpretarRepostaPeso(const std::string& aResposta) override;
};

// The weight in characters 5 to 10, two decimals.
class TZOViBALAlfa : public TZOViBALClass {
 public:
  explicit TZOViBALAlfa(TZOViBAL* owner);
  double InterpretarRepostaPeso(const std::string& aResposta) override;
};

// The weight after the last "E", up to two characters before CR; a frame holds an "E".
class TZOViBALCapital : public TZOViBALClass {
 public:
  explicit TZOViBALCapital(TZOViBAL* owner);
  double InterpretarRepostaPeso(const std::string& aResposta) override;
};

// Asked with ENQ and then "D05"; the generic parse at PosIni/PosFim.
class TZOViBALMarte : public TZOViBALClass {
 public:
  explicit TZOViBALMarte(TZOViBAL* owner);
  void SolicitarPeso() override;
};

// Asked with "{RW}"; answers in brackets, "U" first when unstable. A read takes the frame
// the scale sent whole within 200 ms, whatever time-out it is given.
class TZOViBALWeighTRUTest : public TZOViBALClass {
 public:
  explicit TZOViBALWeighTRUTest(TZOViBAL* owner);
  void SolicitarPeso() override;
  void LeSerial(int timeOutMs) override;
  double LePeso(int timeOutMs) override;
  double InterpretarRepostaPeso(const std::string& aResposta) override;
};

}  // namespace devices
