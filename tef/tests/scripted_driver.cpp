/*
 * Plays the driver's side of an operation from a script: the overridden operations add a line to
 * calls and return a preset answer, while the response data comes separately from the responses
 * queue. InterpretarDadosDaTransacao moves the front entry of that queue into the component's
 * latest response. TScriptedTEF puts such a driver into the component while it is being
 * constructed.
 */
#include "tef/tests/scripted_driver.h"

#include <memory>

#include "util/number_format.h"

// The base runs first, and with an empty queue its result stands. Otherwise the lines go into the
// content before ConteudoToProperty, which has to see them to set the properties.
void TScriptedDriver::InterpretarDadosDaTransacao() {
  TZOViTEFAPIClass::InterpretarDadosDaTransacao();
  if (responses.empty()) return;
  TZOViTEFResp& response = api_.UltimaRespostaTEF();
  tef::testing::WriteLines(response.Conteudo(), responses.front());
  responses.pop_front();
  response.ConteudoToProperty();
}

void TScriptedDriver::Inicializar() {
  calls.push_back("Inicializar");
  qrCodeAtStart = api_.ExibicaoQRCode;
  TZOViTEFAPIClass::Inicializar();
}

bool TScriptedDriver::EfetuarPagamento(util::Currency ValorPagto, TZOViTEFModalidadePagamento,
                                       const TZOViTEFTiposCartao&, TZOViTEFModalidadeFinanciamento, std::uint8_t,
                                       util::DateTime) {
  calls.push_back("EfetuarPagamento " + util::FormatMoneyBR(ValorPagto));
  RequireSaleIdentifier();
  // Runs after the call is recorded and the sale checked; an exception from it leaves before the
  // answer is returned.
  if (duringPayment) duringPayment(api_);
  return answer;
}

bool TScriptedDriver::EfetuarAdministrativa(TZOViTEFOperacao Operacao) {
  calls.push_back("EfetuarAdministrativa " + std::string(tef::EnumName(Operacao)));
  return answer;
}

bool TScriptedDriver::EfetuarAdministrativa(const std::string& CodOperacaoAdm) {
  calls.push_back("EfetuarAdministrativa " + CodOperacaoAdm);
  return answer;
}

bool TScriptedDriver::CancelarTransacao(const std::string& NSU, const std::string& CodigoAutorizacaoTransacao,
                                        util::DateTime, util::Currency Valor, const std::string& CodigoFinalizacao,
                                        const std::string& Rede) {
  calls.push_back("CancelarTransacao " + NSU + " " + CodigoAutorizacaoTransacao + " " + util::FormatMoneyBR(Valor) +
                  " " + CodigoFinalizacao + " " + Rede);
  return cancellationAnswer;
}

void TScriptedDriver::FinalizarTransacao(const std::string& Rede, const std::string& NSU,
                                         const std::string& CodigoFinalizacao, TZOViTEFStatusTransacao AStatus) {
  calls.push_back("FinalizarTransacao " + Rede + " " + NSU + " " + CodigoFinalizacao + " " +
                  std::string(tef::EnumName(AStatus)));
}

void TScriptedDriver::ResolverTransacaoPendente(TZOViTEFStatusTransacao AStatus) {
  calls.push_back("ResolverTransacaoPendente " + std::string(tef::EnumName(AStatus)));
}

std::string TScriptedDriver::ObterDadoPinPad(TZOViTEFAPIDadoPinPad TipoDado, std::int32_t) {
  calls.push_back("ObterDadoPinPad " + std::string(tef::EnumName(TipoDado)));
  return pinPadAnswer;
}

// The TZOViTEFAPI base is complete when Install runs, but the driver member is not yet bound, so
// Install must not use tef.driver.
TScriptedTEF::TScriptedTEF() : driver(Install(*this)) {}

TScriptedDriver& TScriptedTEF::Install(TScriptedTEF& tef) {
  auto driver = std::make_unique<TScriptedDriver>(tef);
  // Taken before the move empties the pointer; the driver object itself stays at the same address.
  TScriptedDriver& installed = *driver;
  tef.ReplaceDriver(std::move(driver));
  tef.RecreateResponses();
  return installed;
}
