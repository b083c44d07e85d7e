/*
 * Supplies what a driver inherits unless it overrides it: an end of operation that does its
 * processing before the base's end, and PIN-pad services that report themselves as not
 * implemented.
 */
#include "tef/tef_api_class.h"

void TZOViTEFAPIClass::MarcarFimOperacao() {
  try {
    ProcessarFimDeOperacao();
  } catch (...) {
    TZOViTEFAPIComumClass::MarcarFimOperacao();
    throw;
  }
  TZOViTEFAPIComumClass::MarcarFimOperacao();
}

void TZOViTEFAPIClass::ExibirMensagemPinPad(const std::string&) { ReportNotImplemented("ExibirMensagemPinPad"); }

std::string TZOViTEFAPIClass::ObterDadoPinPad(TZOViTEFAPIDadoPinPad, std::int32_t) {
  ReportNotImplemented("ObterDadoPinPad");
  return {};
}
