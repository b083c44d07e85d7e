#pragma once
// The driver class of the TEF API component: the driver base plus the end-of-operation
// processing at the end of every operation and the two PIN-pad services.
#include <cstdint>
#include <string>

#include "tef/tef_api_comum_class.h"
#include "tef/tef_api_tipos.h"

class TZOViTEFAPIClass : public TZOViTEFAPIComumClass {
 public:
  using TZOViTEFAPIComumClass::TZOViTEFAPIComumClass;

  std::string ClassName() const override { return "TZOViTEFAPIClass"; }

  // ProcessarFimDeOperacao, then the operation ends even when the processing fails.
  void MarcarFimOperacao() override;
  virtual void ExibirMensagemPinPad(const std::string& MsgPinPad);
  virtual std::string ObterDadoPinPad(TZOViTEFAPIDadoPinPad TipoDado, std::int32_t TimeOut);
};
