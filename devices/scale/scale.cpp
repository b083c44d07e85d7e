/*
 * Puts one interface in front of many scale drivers: it owns the port, the driver for the chosen
 * model and a polling timer, and passes weight requests to the driver. The log settings, the
 * positions and the last reading live in the driver, and the component merely forwards them. The
 * timer runs only while monitoring is on, the scale is active and the interval is positive;
 * AplicarIntervalo checks this again after each change. A direct weight reading pauses monitoring,
 * opens the port if necessary and then restores both states.
 */
#include "devices/scale/scale.h"

#include <exception>

#include "devices/ports/device_error.h"
#include "devices/scale/scale_digitron.h"
#include "devices/scale/scale_driver.h"
#include "devices/scale/scale_libratek.h"
#include "devices/scale/scale_stx_models.h"
#include "devices/scale/scale_text_models.h"
#include "devices/scale/scale_toledo.h"
#include "devices/scale/scale_toledo_models.h"
#include "devices/scale/scale_urano.h"
#include "devices/scale/scale_weightech.h"

namespace devices {

namespace {

// The first two models share the base class as their driver. There is no default label, so a
// compiler that checks switches can report a new model without a case, while a number cast from
// outside the enumeration reaches the throw below.
std::unique_ptr<TZOViBALClass> CriarDriver(TZOViBALModelo modelo, TZOViBAL* owner) {
  switch (modelo) {
    case balNenhum:
    case balGenerica: return std::make_unique<TZOViBALClass>(owner);
    case balFilizola: return std::make_unique<TZOViBALFilizola>(owner);
    case balToledo: return std::make_unique<TZOViBALToledo>(owner);
    case balToledo2090: return std::make_unique<TZOViBALToledo2090>(owner);
    case balToledo2180: return std::make_unique<TZOViBALToledo2180>(owner);
    case balUrano: return std::make_unique<TZOViBALUrano>(owner);
    case balLucasTec: return std::make_unique<TZOViBALLucasTec>(owner);
    case balMagna: return std::make_unique<TZOViBALMagna>(owner);
    case balDigitron: return std::make_unique<TZOViBALDigitron>(owner);
    case balMagellan: return std::make_unique<TZOViBALMagellan>(owner);
    case balUranoPOP: return std::make_unique<TZOViBALUranoPOP>(owner);
    case balLider: return std::make_unique<TZOViBALLider>(owner);
    case balRinnert: return std::make_unique<TZOViBALRinnert>(owner);
    case balMuller: return std::make_unique<TZOViBALMuller>(owner);
    case balSaturno: return std::make_unique<TZOViBALSaturno>(owner);
    case balAFTS: return std::make_unique<TZOViBALAFTS>(owner);
    case balLibratek: return std::make_unique<TZOViBALLibratek>(owner);
    case balMicheletti: return std::make_unique<TZOViBALMicheletti>(owner);
    case balAlfa: return std::make_unique<TZOViBALAlfa>(owner);
    case balToledo9091_8530_8540: return std::make_unique<TZOViBALToledo9091_8530_8540>(owner);
    case balWeightechWT1000: return std::make_unique<TZOViBALWeightechWT1000>(owner);
    case balMarelCG62XL: return std::make_unique<TZOViBALMarelCG62XL>(owner);
    case balWeightechWT3000_ABS: return std::make_unique<TZOViBALWeightechWT3000_ABS>(owner);
    case balToledo2090N: return std::make_unique<TZOViBALToledo2090N>(owner);
    case balToledoBCS21: return std::make_unique<TZOViBALToledoBCS21>(owner);
    case balPrecision: return std::make_unique<TZOViBALPrecision>(owner);
    case balDigitron_UL: return std::make_unique<TZOViBALDigitron_UL>(owner);
    case balLibratekWT3000IR: return std::make_unique<TZOViBALLibratekWT3000IR>(owner);
    case balToledoTi420: return std::make_unique<TZOViBALToledoTi420>(owner);
    case balWeightechWT27R_ETH: return std::make_unique<TZOVibalWeightechWT27R_ETH>(owner);
    case balCapital: return std::make_unique<TZOViBALCapital>(owner);
    case balMarte: return std::make_unique<TZOViBALMarte>(owner);
    case balLenkeLK2500: return std::make_unique<TZOViBALLenkeLK2500>(owner);
    case balWeighTRUTest: return std::make_unique<TZOViBALWeighTRUTest>(owner);
    case balUranoUDC: return std::make_unique<TZOViBALUranoUDC>(owner);
  }
  throw DeviceError("Modelo de balança desconhecido: " + std::to_string(static_cast<int>(modelo)));
}

}  // namespace

TZOViBAL::TZOViBAL() : fsTimer_([this] { LerPesoMonitorado(); }) {
  fsDevice_.SetPorta("COM1");
  fsDevice_.SetTimeOut(1);
  // The forwarding methods use the driver without a null test, so one has to exist before any
  // model is chosen.
  fsBAL_ = CriarDriver(balNenhum, this);
}

TZOViBAL::~TZOViBAL() {
  Desativar();
  fsTimer_.Stop();
}

void TZOViBAL::SetAtivo(bool value) {
  if (value) {
    Ativar();
  } else {
    Desativar();
  }
}

void TZOViBAL::Ativar() {
  if (fsAtivo_) return;
  fsBAL_->Ativar();
  // Set only after the driver has opened, so a failure leaves the scale inactive. It must also
  // come before AplicarIntervalo, which reads it.
  fsAtivo_ = true;
  AplicarIntervalo();
}

void TZOViBAL::Desativar() {
  if (!fsAtivo_) return;
  // Stopped before the driver closes, so that no new poll is scheduled on a port being shut down.
  fsTimer_.Stop();
  fsBAL_->Desativar();
  fsAtivo_ = false;
}

// Setting the current model again does nothing, even while active; only a real change demands an
// inactive scale. The last weight and the last answer are not carried over to the new driver.
void TZOViBAL::SetModelo(TZOViBALModelo value) {
  if (value == fsModelo_) return;
  if (fsAtivo_) throw DeviceError("Não é possível mudar o Modelo com ZOViBAL Ativo");
  // A copy rather than a reference, because the old driver is destroyed before the new one
  // receives its settings.
  const std::string arqLog = fsBAL_->ArqLOG();
  TZOViGravarLog onGravarLog = fsBAL_->OnGravarLog();
  const int posIni = fsBAL_->PosIni();
  const int posFim = fsBAL_->PosFim();
  fsBAL_.reset();
  fsBAL_ = CriarDriver(value, this);
  fsBAL_->SetPosIni(posIni);
  fsBAL_->SetPosFim(posFim);
  fsBAL_->SetArqLOG(arqLog);
  fsBAL_->SetOnGravarLog(std::move(onGravarLog));
  fsModelo_ = value;
}

const std::string& TZOViBAL::ArqLOG() const { return fsBAL_->ArqLOG(); }
void TZOViBAL::SetArqLOG(const std::string& value) { fsBAL_->SetArqLOG(value); }
const TZOViGravarLog& TZOViBAL::OnGravarLog() const { return fsBAL_->OnGravarLog(); }
void TZOViBAL::SetOnGravarLog(TZOViGravarLog event) { fsBAL_->SetOnGravarLog(std::move(event)); }
int TZOViBAL::PosIni() const { return fsBAL_->PosIni(); }
void TZOViBAL::SetPosIni(int value) { fsBAL_->SetPosIni(value); }
int TZOViBAL::PosFim() const { return fsBAL_->PosFim(); }
void TZOViBAL::SetPosFim(int value) { fsBAL_->SetPosFim(value); }
double TZOViBAL::UltimoPesoLido() const { return fsBAL_->UltimoPesoLido(); }
const std::string& TZOViBAL::UltimaResposta() const { return fsBAL_->UltimaResposta(); }
const std::string& TZOViBAL::ModeloStr() const { return fsBAL_->ModeloStr(); }

void TZOViBAL::SetMonitorarBalanca(bool value) {
  fsMonitorarBalanca_ = value;
  AplicarIntervalo();
}

void TZOViBAL::SetIntervalo(int value) {
  fsIntervalo_ = value;
  AplicarIntervalo();
}

// With monitoring on and an interval of 200, the timer stays stopped until Ativar and then runs
// every 200 ms. An interval of zero or less stops it.
void TZOViBAL::AplicarIntervalo() {
  if (fsMonitorarBalanca_ && fsAtivo_ && fsIntervalo_ > 0) {
    fsTimer_.Start(util::wait::Millis(fsIntervalo_));
  } else {
    fsTimer_.Stop();
  }
}

double TZOViBAL::LePeso(int timeOutMs) {
  const bool estavaAtivo = fsAtivo_;
  const bool monitorava = fsMonitorarBalanca_;
  // Without this pause a timer tick could read the bytes of the answer the driver is about to wait
  // for.
  SetMonitorarBalanca(false);
  // Activity goes back first: restoring monitoring on a scale that is still open but is to be
  // closed would start the timer for a moment. If the scale was inactive, the monitoring flag
  // returns while the timer stays stopped.
  const auto restaurar = [&] {
    SetAtivo(estavaAtivo);
    SetMonitorarBalanca(monitorava);
  };
  double peso = 0;
  try {
    Ativar();
    peso = fsBAL_->LePeso(timeOutMs);
    // Called inside the try, so an exception from the handler also restores the earlier state
    // before it reaches the caller.
    if (fsOnLePeso_) fsOnLePeso_(fsBAL_->UltimoPesoLido(), fsBAL_->UltimaResposta());
  } catch (...) {
    restaurar();
    throw;
  }
  restaurar();
  return peso;
}

// A scale that was closed is opened for the sending and closed again, whether the price is
// accepted, refused or the driver throws.
bool TZOViBAL::EnviarPrecoKg(util::Currency precoKg, int timeOutMs) {
  const bool estavaAtivo = fsAtivo_;
  bool aceito = false;
  try {
    Ativar();
    aceito = fsBAL_->EnviarPrecoKg(precoKg, timeOutMs);
  } catch (...) {
    SetAtivo(estavaAtivo);
    throw;
  }
  SetAtivo(estavaAtivo);
  return aceito;
}

void TZOViBAL::SolicitarPeso() { fsBAL_->SolicitarPeso(); }

double TZOViBAL::InterpretarRepostaPeso(const std::string& aResposta) {
  return fsBAL_->InterpretarRepostaPeso(aResposta);
}

void TZOViBAL::LerPesoMonitorado() {
  // The timer rests during the reading and the event, so the next interval is counted from their
  // end.
  fsTimer_.Stop();
  try {
    // Reads only when bytes are already waiting, so a silent scale does not hold up the tick.
    if (fsDevice_.Ativo() && fsDevice_.BytesParaLer() > 0) {
      fsBAL_->LeSerial(500);
      if (fsOnLePeso_) fsOnLePeso_(fsBAL_->UltimoPesoLido(), fsBAL_->UltimaResposta());
    }
  } catch (...) {
    // Restarted before the exception goes on, so that one failed reading does not end the
    // monitoring.
    AplicarIntervalo();
    throw;
  }
  // Goes through the conditions again instead of simply restarting, so a handler that closed the
  // scale or turned monitoring off keeps the timer stopped.
  AplicarIntervalo();
}

}  // namespace devices
