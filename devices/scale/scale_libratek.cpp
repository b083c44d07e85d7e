/*
 * Turns the text answers of two scales into a weight or one of the kWeight status values, chosen
 * by the two letters that lead the answer. The first driver does its own reading: LePeso repeats
 * LeSerial until a deadline, and LeSerial leaves its result in the last weight and last answer
 * held by the base class. The second supplies just a frame filter and a parse. Both use
 * PesoPorEstado for the states that carry no number.
 */
#include "devices/scale/scale_libratek.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "devices/scale/scale_weight_text.h"
#include "util/datetime.h"
#include "util/errors.h"
#include "util/strings.h"
#include "util/wait.h"

namespace devices {

namespace {

// The weight of an answer led by its state; `campo` is the weight text.
double PesoPorEstado(std::string_view resposta, std::string_view campo) {
  const std::string estado = util::Copy(resposta, 1, 2);
  if (estado == "ST") {
    const auto peso = DecimalWeight(campo);
    // A stable answer with unreadable text throws instead of passing for 0; the catch in LeSerial
    // turns it into kWeightReadError.
    if (!peso) throw util::ConvertError("Peso inválido na resposta da balança: " + std::string(campo));
    return *peso;
  }
  if (estado == "OL") return util::Copy(resposta, 7, 1) == "-" ? kWeightNegative : kWeightOverload;
  if (estado == "US") return kWeightUnstable;
  return 0;
}

// A WT3000IR frame begins with its state: the end of one begins elsewhere.
bool IsWt3000irFrame(std::string_view frame) {
  const std::string_view state = frame.substr(0, 2);
  return state == "ST" || state == "OL" || state == "US";
}

}  // namespace

TZOViBALLibratek::TZOViBALLibratek(TZOViBAL* owner) : TZOViBALClass(owner) {
  SetModeloStr("Libratek");
  SetFraming(LineFraming());
  SetPosIni(7);
  SetPosFim(9);
}

double TZOViBALLibratek::LePeso(int timeOutMs) {
  SetUltimoPesoLido(0);
  const util::wait::SteadyTime limite = util::wait::Now() + util::wait::Millis(timeOutMs);
  while (UltimoPesoLido() <= 0 && util::wait::Now() < limite) {
    // Each pass gets only the time still left, so all passes share one deadline; the floor of 1
    // covers a remainder that truncates to 0 ms.
    const auto restante = std::chrono::duration_cast<util::wait::Millis>(limite - util::wait::Now()).count();
    LeSerial(static_cast<int>(std::max<long long>(restante, 1)));
  }
  return UltimoPesoLido();
}

void TZOViBALLibratek::LeSerial(int timeOutMs) {
  SetUltimoPesoLido(0);
  SetUltimaResposta("");
  std::string campo;
  try {
    SetUltimaResposta(ReadNewestFrame(timeOutMs));
    GravaLog("- " + util::Now().Format("hh:nn:ss:zzz") + " RX <- " + UltimaResposta());
    // With 7 and 9, "ST,GS,   12.345kg" gives characters 7 to 15, trimmed to "12.345".
    campo = util::Trim(util::Copy(UltimaResposta(), PosIni(), PosFim()));
    SetUltimoPesoLido(PesoPorEstado(UltimaResposta(), campo));
  } catch (const std::exception&) {
    SetUltimoPesoLido(kWeightReadError);
  }
  GravaLog(LinhaResultado(" , Resposta: ", campo));
}

TZOViBALLibratekWT3000IR::TZOViBALLibratekWT3000IR(TZOViBAL* owner) : TZOViBALClass(owner) {
  SetModeloStr("Libratek WT3000IR");
  SetFraming(LineFraming("", IsWt3000irFrame));
}

double TZOViBALLibratekWT3000IR::InterpretarRepostaPeso(const std::string& aResposta) {
  const std::string campo = util::Trim(NormalizeSeparators(util::Trim(util::Copy(aResposta, 1, 19))));
  const std::string estado = util::Copy(aResposta, 1, 2);
  double peso = kWeightReadError;
  if (estado == "ST") {
    // An unreadable number becomes a read error here without throwing, so PesoPorEstado is left
    // with OL and US, whose branches do not throw.
    peso = DecimalWeight(util::Copy(campo, 8, 8)).value_or(kWeightReadError);
  } else if (estado == "OL" || estado == "US") {
    peso = PesoPorEstado(aResposta, campo);
  }
  SetUltimoPesoLido(peso);
  return peso;
}

}  // namespace devices
