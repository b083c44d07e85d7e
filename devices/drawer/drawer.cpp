/*
 * Drives a cash drawer through one replaceable model object that shares the component's port.
 * Activation passes from the component to the model and from there to the port, and the component
 * and the model each keep their own active flag. Opening and state reading both go through
 * Temporariamente, which activates if needed and then restores the earlier state.
 */
#include "devices/drawer/drawer.h"

#include <type_traits>

#include "devices/drawer/drawer_models.h"
#include "devices/ports/device_error.h"

namespace devices {

namespace {

constexpr int kTempoEscritaSerial = 1000;

std::unique_ptr<TZOViGAVClass> CriarModelo(TZOViGAVModelo modelo, TZOViGAV* owner) {
  switch (modelo) {
    case gavNenhuma: return std::make_unique<TZOViGAVClass>(owner);
    case gavSerialMenno: return std::make_unique<TZOViGAVSerialMenno>(owner);
    case gavSerialGerbo: return std::make_unique<TZOViGAVSerialGerbo>(owner);
    case gavImpressoraComum: return std::make_unique<TZOViGAVImpressoraComum>(owner);
    case gavImpressoraECF: break;
  }
  // There is no default case, so a value outside the enumeration, such as one converted from a bad
  // stored ordinal, also ends here.
  throw DeviceError("Gaveta conectada a ECF não é suportada: use gavImpressoraComum ou uma gaveta serial");
}

}  // namespace

TZOViGAV::TZOViGAV() {
  fsDevice_.SetPorta("COM1");
  fsDevice_.Serial().SetWriteTimeOut(kTempoEscritaSerial);
  // The model's constructor calls back into this object for its device, so fsDevice_ must already
  // be constructed; it is declared before fsGAV_ for that order to hold.
  fsGAV_ = CriarModelo(gavNenhuma, this);
}

TZOViGAV::~TZOViGAV() { Desativar(); }

void TZOViGAV::SetModelo(TZOViGAVModelo value) {
  if (value == fsModelo_) return;
  if (fsAtivo_) throw DeviceError("Não é possível mudar o Modelo com ZOViGAV Ativo");
  // This must be a copy: the getter returns a reference into the model that is destroyed below.
  const std::string strComando = fsGAV_->StrComando();
  const TZOViGAVAberturaAntecipada aberturaAntecipada = fsGAV_->AberturaAntecipada();
  // The new model is created before the old one is released, so a refused value leaves the current
  // model and fsModelo_ in place.
  std::unique_ptr<TZOViGAVClass> novo = CriarModelo(value, this);
  fsGAV_ = std::move(novo);
  fsGAV_->SetStrComando(value == gavImpressoraComum ? strComando : std::string());
  fsGAV_->SetAberturaAntecipada(aberturaAntecipada);
  fsModelo_ = value;
}

void TZOViGAV::SetStrComando(const std::string& value) {
  if (fsAtivo_) throw DeviceError("Não é possível mudar StrComando com ZOViGAV Ativo");
  fsGAV_->SetStrComando(value);
}

void TZOViGAV::SetAtivo(bool value) {
  if (value) {
    Ativar();
  } else {
    Desativar();
  }
}

void TZOViGAV::Ativar() {
  if (fsAtivo_) return;
  if (fsModelo_ == gavNenhuma) throw DeviceError("Modelo não definido");
  fsGAV_->Ativar();
  // Set only after the model has succeeded, so a failed activation leaves the component inactive
  // and a later call tries again.
  fsAtivo_ = true;
}

void TZOViGAV::Desativar() {
  if (!fsAtivo_) return;
  fsGAV_->Desativar();
  fsAtivo_ = false;
}

// If the component was already active, both Ativar and the final SetAtivo(true) return at once and
// the port stays open. The two branches exist because a void result cannot be stored while the
// state is restored.
template <class Action>
auto TZOViGAV::Temporariamente(Action&& action) -> decltype(action()) {
  const bool estavaAtivo = fsAtivo_;
  try {
    Ativar();
    if constexpr (std::is_void_v<decltype(action())>) {
      action();
      SetAtivo(estavaAtivo);
    } else {
      auto result = action();
      SetAtivo(estavaAtivo);
      return result;
    }
  } catch (...) {
    SetAtivo(estavaAtivo);
    throw;
  }
}

void TZOViGAV::AbreGaveta() {
  if (abrindo_) return;
  abrindo_ = true;
  try {
    Temporariamente([this] { fsGAV_->AbreGaveta(); });
  } catch (...) {
    // The flag must also be cleared on failure, for instance when the model refuses an early
    // opening; otherwise every later call would return without doing anything.
    abrindo_ = false;
    throw;
  }
  abrindo_ = false;
}

bool TZOViGAV::GavetaAberta() {
  return Temporariamente([this] { return fsGAV_->GavetaAberta(); });
}

}  // namespace devices
