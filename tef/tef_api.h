#pragma once
// The card-payment component the checkout's TEF form uses: the component base plus the choice of
// the TEF driver, the callbacks through which the driver talks to the operator and the
// customer, and the PIN-pad services the application calls directly.
#include <cstdint>
#include <string>

#include "tef/tef_api_class.h"
#include "tef/tef_api_comum.h"
#include "tef/tef_api_tipos.h"

class TZOViTEFAPI : public TZOViTEFAPIComum {
 public:
  TZOViTEFAPI();

  std::string ClassName() const override { return "TZOViTEFAPI"; }

  // The TEF driver. Changing it (refused once initialised) deletes the stored responses with
  // their files.
  TZOViTEFAPITipo Modelo() const { return modelo_; }
  void SetModelo(TZOViTEFAPITipo value);
  TZOViTEFAPIClass& TEF() const;

  TZOViTEFAPIExibicaoQRCode ExibicaoQRCode = TZOViTEFAPIExibicaoQRCode::qrapiAuto;

  TZOViTEFAPIQuandoEsperarFluxoAPI QuandoEsperarOperacao;
  TZOViTEFAPIQuandoExibirMensagem QuandoExibirMensagem;  // required
  TZOViTEFAPIQuandoPerguntarMenu QuandoPerguntarMenu;    // required
  TZOViTEFAPIQuandoPerguntarCampo QuandoPerguntarCampo;  // required
  TZOViTEFAPIQuandoExibirQRCode QuandoExibirQRCode;

  // Every required event is checked before the driver starts, and without a QR-code handler the
  // driver is told, before it starts, to show QR codes on the PIN pad.
  void Inicializar() override;
  void ExibirMensagemPinPad(const std::string& MsgPinPad);
  // The datum the customer typed on the PIN pad; empty when none came within TimeOut ms.
  std::string ObterDadoPinPad(TZOViTEFAPIDadoPinPad TipoDado, std::int32_t TimeOut);

 protected:
  void CheckRequiredEvents() override;

 private:
  TZOViTEFAPITipo modelo_ = TZOViTEFAPITipo::tefApiNenhum;
};
