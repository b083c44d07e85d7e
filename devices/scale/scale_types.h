#pragma once
// The scale models and the events of the scale component and its drivers.
#include <functional>
#include <string>

namespace devices {

// The order is fixed: the checkout's DadosBalanca.ini stores a model as its ordinal.
enum TZOViBALModelo {
  balNenhum,
  balFilizola,
  balToledo,
  balToledo2090,
  balToledo2180,
  balUrano,
  balLucasTec,
  balMagna,
  balDigitron,
  balMagellan,
  balUranoPOP,
  balLider,
  balRinnert,
  balMuller,
  balSaturno,
  balAFTS,
  balGenerica,
  balLibratek,
  balMicheletti,
  balAlfa,
  balToledo9091_8530_8540,
  balWeightechWT1000,
  balMarelCG62XL,
  balWeightechWT3000_ABS,
  balToledo2090N,
  balToledoBCS21,
  balPrecision,
  balDigitron_UL,
  balLibratekWT3000IR,
  balToledoTi420,
  balWeightechWT27R_ETH,
  balCapital,
  balMarte,
  balLenkeLK2500,
  balWeighTRUTest,
  balUranoUDC,
};

// A weight read (or status value) with the raw answer it came from.
using TZOViBALLePeso = std::function<void(double Peso, const std::string& Resposta)>;
// A trace line offered to the owner; setting `Tratado` keeps it out of the trace file.
using TZOViGravarLog = std::function<void(const std::string& ALogLine, bool& Tratado)>;

}  // namespace devices
