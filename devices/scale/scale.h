#pragma once
// The scale component: one port (a TZOViDevice named "ZOViDevice", "COM1" with a 1 s
// time-out when created), one driver for the chosen model, and a timer that, when monitoring
// is on, reads whatever the scale sends by itself. LePeso and EnviarPrecoKg open the port
// for their own time when the component is inactive and leave it as they found it.
#include <memory>
#include <string>

#include "devices/ports/device.h"
#include "devices/scale/scale_types.h"
#include "util/currency.h"
#include "util/wait.h"

namespace devices {

class TZOViBALClass;

class TZOViBAL {
 public:
  TZOViBAL();
  ~TZOViBAL();
  TZOViBAL(const TZOViBAL&) = delete;
  TZOViBAL& operator=(const TZOViBAL&) = delete;

  TZOViDevice& Device() { return fsDevice_; }
  // The current driver.
  TZOViBALClass& BAL() { return *fsBAL_; }

  bool Ativo() const { return fsAtivo_; }
  void SetAtivo(bool value);
  // Opens the port (its errors pass on) and starts monitoring when it is on.
  void Ativar();
  void Desativar();

  TZOViBALModelo Modelo() const { return fsModelo_; }
  // Replaces the driver, keeping its trace settings and positions. The new driver resets
  // the serial settings, so they are set after the model. Raises "Não é possível mudar o
  // Modelo com ZOViBAL Ativo" while active.
  void SetModelo(TZOViBALModelo value);
  const std::string& Porta() const { return fsDevice_.Porta(); }
  void SetPorta(const std::string& value) { fsDevice_.SetPorta(value); }

  const std::string& ArqLOG() const;
  void SetArqLOG(const std::string& value);
  const TZOViGravarLog& OnGravarLog() const;
  void SetOnGravarLog(TZOViGravarLog event);
  int PosIni() const;
  void SetPosIni(int value);
  int PosFim() const;
  void SetPosFim(int value);
  double UltimoPesoLido() const;
  const std::string& UltimaResposta() const;
  const std::string& ModeloStr() const;

  const TZOViBALLePeso& OnLePeso() const { return fsOnLePeso_; }
  void SetOnLePeso(TZOViBALLePeso event) { fsOnLePeso_ = std::move(event); }

  bool MonitorarBalanca() const { return fsMonitorarBalanca_; }
  void SetMonitorarBalanca(bool value);
  // Milliseconds between monitoring reads; the timer runs only above 0.
  int Intervalo() const { return fsIntervalo_; }
  void SetIntervalo(int value);

  // The driver's reading, also handed to OnLePeso (with the driver's last reading and
  // answer). Monitoring pauses meanwhile.
  double LePeso(int timeOutMs);
  bool EnviarPrecoKg(util::Currency precoKg, int timeOutMs);
  void SolicitarPeso();
  double InterpretarRepostaPeso(const std::string& aResposta);
  // The monitoring tick: reads when bytes are waiting and hands the reading to OnLePeso.
  void LerPesoMonitorado();

 private:
  // Runs the timer exactly when monitoring is on, the component active and the interval
  // above 0.
  void AplicarIntervalo();

  TZOViDevice fsDevice_;
  util::wait::Timer fsTimer_;
  bool fsAtivo_ = false;
  TZOViBALModelo fsModelo_ = balNenhum;
  std::unique_ptr<TZOViBALClass> fsBAL_;
  TZOViBALLePeso fsOnLePeso_;
  bool fsMonitorarBalanca_ = false;
  int fsIntervalo_ = 200;
};

}  // namespace devices
