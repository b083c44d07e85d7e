#pragma once
// The cash drawer component: one port (a TZOViDevice named "ZOViDevice", "COM1" when
// created) and one model object for the drawer's wiring. AbreGaveta and GavetaAberta open
// the port for their own time when the component is inactive and leave it as they found it.
// The model on a fiscal printer (gavImpressoraECF) keeps its place in the enumeration but is
// not offered: this checkout has no fiscal printer.
#include <memory>
#include <string>

#include "devices/drawer/drawer_model.h"
#include "devices/ports/device.h"

namespace devices {

class TZOViGAV {
 public:
  TZOViGAV();
  ~TZOViGAV();
  TZOViGAV(const TZOViGAV&) = delete;
  TZOViGAV& operator=(const TZOViGAV&) = delete;

  TZOViDevice& Device() { return fsDevice_; }
  // The model object.
  TZOViGAVClass& GAV() { return *fsGAV_; }

  TZOViGAVModelo Modelo() const { return fsModelo_; }
  // Replaces the model object, carrying StrComando (emptied unless the new model is
  // gavImpressoraComum) and AberturaAntecipada over; the new one resets the serial settings
  // and brings its own interval. Raises "Não é possível mudar o Modelo com ZOViGAV Ativo"
  // while active.
  void SetModelo(TZOViGAVModelo value);
  const std::string& Porta() const { return fsDevice_.Porta(); }
  void SetPorta(const std::string& value) { fsDevice_.SetPorta(value); }
  const std::string& StrComando() const { return fsGAV_->StrComando(); }
  // Raises "Não é possível mudar StrComando com ZOViGAV Ativo" while active.
  void SetStrComando(const std::string& value);
  int AberturaIntervalo() const { return fsGAV_->AberturaIntervalo(); }
  void SetAberturaIntervalo(int value) { fsGAV_->SetAberturaIntervalo(value); }
  TZOViGAVAberturaAntecipada AberturaAntecipada() const { return fsGAV_->AberturaAntecipada(); }
  void SetAberturaAntecipada(TZOViGAVAberturaAntecipada value) { fsGAV_->SetAberturaAntecipada(value); }
  const std::string& ModeloStr() const { return fsGAV_->ModeloStr(); }

  bool Ativo() const { return fsAtivo_; }
  void SetAtivo(bool value);
  // Raises "Modelo não definido" for gavNenhuma.
  void Ativar();
  void Desativar();

  // Opens the drawer. A call made while an opening is under way (from the events the wait
  // lets the window process) does nothing: the drawer is about to open already.
  void AbreGaveta();
  bool GavetaAberta();

 private:
  // Runs `action` with the component active, then returns it to the state it was in.
  template <class Action>
  auto Temporariamente(Action&& action) -> decltype(action());

  TZOViDevice fsDevice_;
  bool fsAtivo_ = false;
  TZOViGAVModelo fsModelo_ = gavNenhuma;
  std::unique_ptr<TZOViGAVClass> fsGAV_;
  bool abrindo_ = false;
};

}  // namespace devices
