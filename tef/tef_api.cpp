/*
 * Adds to the component base the choice of a driver by model and the PIN-pad calls that go
 * straight to that driver. The driver and the responses are exchanged together, since the driver
 * names the response class that the store is built with. The callbacks have to be assigned before
 * Inicializar, which stops at the first required one it finds missing.
 */
#include "tef/tef_api.h"

#include <memory>

#include "tef/pgweb_driver.h"

namespace {

// The driver of a TEF model. A model without a driver of its own gets the plain driver, which
// answers every operation as not available.
std::unique_ptr<TZOViTEFAPIClass> CreateDriver(TZOViTEFAPITipo modelo, TZOViTEFAPI& api) {
  switch (modelo) {
    case TZOViTEFAPITipo::tefApiPayGoWeb: return std::make_unique<TZOViTEFAPIClassPayGoWeb>(api);
    default: return std::make_unique<TZOViTEFAPIClass>(api);
  }
}

}  // namespace

TZOViTEFAPI::TZOViTEFAPI() {
  // The base constructor has already installed its own plain driver; this replaces it with one of
  // the type that TEF() casts to.
  ReplaceDriver(CreateDriver(modelo_, *this));
  RecreateResponses();
}

// The cast holds because the constructor and SetModelo install only what CreateDriver returns.
TZOViTEFAPIClass& TZOViTEFAPI::TEF() const { return static_cast<TZOViTEFAPIClass&>(TEFComum()); }

void TZOViTEFAPI::SetModelo(TZOViTEFAPITipo value) {
  if (value == modelo_) return;
  GravarLog("SetModelo( " + std::string(tef::EnumName(value)) + " )");
  RefuseWhenStarted("Modelo");
  ReplaceDriver(CreateDriver(value, *this));
  // Set after the new driver exists, so a driver that fails to build leaves the former model in
  // force.
  modelo_ = value;
  RespostasTEF().LimparRespostasTEF();
  RecreateResponses();
}

void TZOViTEFAPI::CheckRequiredEvents() {
  TZOViTEFAPIComum::CheckRequiredEvents();
  RequireEvent(static_cast<bool>(QuandoExibirMensagem), "QuandoExibirMensagem");
  RequireEvent(static_cast<bool>(QuandoPerguntarMenu), "QuandoPerguntarMenu");
  RequireEvent(static_cast<bool>(QuandoPerguntarCampo), "QuandoPerguntarCampo");
}

void TZOViTEFAPI::Inicializar() {
  if (!QuandoExibirQRCode) ExibicaoQRCode = TZOViTEFAPIExibicaoQRCode::qrapiExibirPinPad;
  TZOViTEFAPIComum::Inicializar();
}

void TZOViTEFAPI::ExibirMensagemPinPad(const std::string& MsgPinPad) {
  GravarLog("ExibirMensagemPinPad( " + MsgPinPad + " )");
  TEF().ExibirMensagemPinPad(MsgPinPad);
}

std::string TZOViTEFAPI::ObterDadoPinPad(TZOViTEFAPIDadoPinPad TipoDado, std::int32_t TimeOut) {
  GravarLog("ObterDadoPinPad( " + std::string(tef::EnumName(TipoDado)) + ", " + std::to_string(TimeOut) + " )");
  const std::string answer = TEF().ObterDadoPinPad(TipoDado, TimeOut);
  GravarLog("   " + answer);
  return answer;
}
