#pragma once
// The drawer models and their base: how a drawer is wired, and the minimum interval between
// two openings (the solenoid's capacitor must recharge), kept on the steady clock.
#include <optional>
#include <string>

#include "util/wait.h"

namespace devices {

class TZOViDevice;
class TZOViGAV;

// The order is fixed: settings store a model as its ordinal.
enum TZOViGAVModelo { gavNenhuma, gavSerialMenno, gavSerialGerbo, gavImpressoraECF, gavImpressoraComum };

// What an opening asked for before the interval has passed does: open at once, fail with a
// message, or wait and open.
enum TZOViGAVAberturaAntecipada { aaIgnorar, aaException, aaAguardar };

class TZOViGAVClass {
 public:
  // Raises "Essa Classe deve ser instanciada por TZOViGAV" without an owner. Resets the
  // owner's serial settings to their defaults.
  explicit TZOViGAVClass(TZOViGAV* owner);
  virtual ~TZOViGAVClass() = default;
  TZOViGAVClass(const TZOViGAVClass&) = delete;
  TZOViGAVClass& operator=(const TZOViGAVClass&) = delete;

  // Whether the wiring tells the drawer is open (never, for the base).
  virtual bool GavetaAberta() { return false; }
  // The next opening may come AberturaIntervalo milliseconds from now.
  virtual void AgendarProximaAbertura();
  // Opens the port when there is a port string.
  virtual void Ativar();
  virtual void Desativar();
  // The interval check every model runs before it pulses the drawer: nothing once the next
  // opening is due; otherwise, by AberturaAntecipada, fail with "Carregando o Capacitor.
  // Aguarde NN segundos", wait (letting the window process its events every 50 ms), or go on.
  virtual void AbreGaveta();

  bool Ativo() const { return fpAtivo_; }
  const std::string& ModeloStr() const { return fpModeloStr_; }
  const std::string& StrComando() const { return fsStrComando_; }
  void SetStrComando(const std::string& value) { fsStrComando_ = value; }
  int AberturaIntervalo() const { return fpAberturaIntervalo_; }
  void SetAberturaIntervalo(int value) { fpAberturaIntervalo_ = value; }
  TZOViGAVAberturaAntecipada AberturaAntecipada() const { return fpAberturaAntecipada_; }
  void SetAberturaAntecipada(TZOViGAVAberturaAntecipada value) { fpAberturaAntecipada_ = value; }

 protected:
  TZOViDevice& Device() const { return *fpDevice_; }
  void SetModeloStr(std::string value) { fpModeloStr_ = std::move(value); }

 private:
  TZOViDevice* fpDevice_;
  bool fpAtivo_ = false;
  // Empty until the first opening (or activation) schedules one: the first opening never waits.
  std::optional<util::wait::SteadyTime> fpProximaAbertura_;
  std::string fsStrComando_;
  std::string fpModeloStr_ = "Não Definida";
  int fpAberturaIntervalo_ = 300;
  TZOViGAVAberturaAntecipada fpAberturaAntecipada_ = aaAguardar;
};

}  // namespace devices
