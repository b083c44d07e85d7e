#pragma once
// A TEF driver for tests: every operation answers as scripted, records the calls it got, and
// ends with the next scripted response lines (none: a declined operation without data).
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "tef/tef_api.h"
#include "tef/tests/test_response.h"

class TScriptedDriver : public TZOViTEFAPIClass {
 public:
  explicit TScriptedDriver(TZOViTEFAPI& api) : TZOViTEFAPIClass(api), api_(api) {}

  std::string ClassName() const override { return "TScriptedDriver"; }
  TZOViTEFRespClass TEFRespClass() const override { return &tef::NewResponse<TTestResponse>; }

  void InterpretarDadosDaTransacao() override;
  void Inicializar() override;
  bool EfetuarPagamento(util::Currency ValorPagto, TZOViTEFModalidadePagamento Modalidade,
                        const TZOViTEFTiposCartao& CartoesAceitos, TZOViTEFModalidadeFinanciamento Financiamento,
                        std::uint8_t Parcelas, util::DateTime DataPreDatado) override;
  bool EfetuarAdministrativa(TZOViTEFOperacao Operacao) override;
  bool EfetuarAdministrativa(const std::string& CodOperacaoAdm) override;
  bool CancelarTransacao(const std::string& NSU, const std::string& CodigoAutorizacaoTransacao,
                         util::DateTime DataHoraTransacao, util::Currency Valor, const std::string& CodigoFinalizacao,
                         const std::string& Rede) override;
  void FinalizarTransacao(const std::string& Rede, const std::string& NSU, const std::string& CodigoFinalizacao,
                          TZOViTEFStatusTransacao AStatus) override;
  void ResolverTransacaoPendente(TZOViTEFStatusTransacao AStatus) override;
  std::string ObterDadoPinPad(TZOViTEFAPIDadoPinPad TipoDado, std::int32_t TimeOut) override;

  // The content lines each following operation ends with, in order.
  std::deque<std::vector<std::string>> responses;
  // What the payment and administrative operations and the cancellations answer.
  bool answer = true;
  bool cancellationAnswer = true;
  // Run inside the payment, before it answers (a library talking to the operator, or failing).
  std::function<void(TZOViTEFAPI&)> duringPayment;
  std::string pinPadAnswer;
  // The calls received, with their arguments.
  std::vector<std::string> calls;
  // ExibicaoQRCode as the component had it when the driver started.
  TZOViTEFAPIExibicaoQRCode qrCodeAtStart = TZOViTEFAPIExibicaoQRCode::qrapiNaoSuportado;

 private:
  TZOViTEFAPI& api_;
};

// A TEF component working with the scripted driver.
class TScriptedTEF : public TZOViTEFAPI {
 public:
  TScriptedTEF();
  TScriptedDriver& driver;

 private:
  static TScriptedDriver& Install(TScriptedTEF& tef);
};
