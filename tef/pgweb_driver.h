#pragma once
// The PayGo Web driver of the TEF API component: it owns the binding of the client library,
// copies the component's settings into it at initialisation, turns each component operation
// into a library transaction with its parameters, bridges the library's callbacks to the
// component's events and turns the collected result items into the response.
#include <cstdint>
#include <memory>
#include <string>

#include "tef/pgweb_api.h"
#include "tef/pgweb_binding.h"
#include "tef/pgweb_resp.h"
#include "tef/tef_api_class.h"

class TZOViTEFAPI;

class TZOViTEFAPIClassPayGoWeb : public TZOViTEFAPIClass {
 public:
  explicit TZOViTEFAPIClassPayGoWeb(TZOViTEFAPI& AOwner);

  std::string ClassName() const override { return "TZOViTEFAPIClassPayGoWeb"; }
  TZOViTEFRespClass TEFRespClass() const override { return &tef::NewResponse<TZOViTEFRespPayGoWeb>; }

  TZOViTEFPGWebAPI& TEFPayGoAPI() { return payGo_; }
  // The library's working folder; empty: the component's working folder + "PGWeb". Refused
  // once initialised.
  const std::string& DiretorioTrabalho() const { return workingFolder_; }
  void SetDiretorioTrabalho(const std::string& value);
  std::uint8_t OperacaoVenda = PWOPER_SALE;
  std::uint8_t OperacaoAdministrativa = PWOPER_ADMIN;
  std::uint8_t OperacaoCancelamento = PWOPER_SALEVOID;
  // Sent as the network (PWINFO_AUTHSYST) when set.
  std::string Autorizador;

  // Clears the references of a pending transaction and the data of the last transaction,
  // then confirms every stored transaction still unconfirmed.
  void MarcarInicioOperacao(TZOViTEFAPIMetodo Metodo) override;
  void InterpretarDadosDaTransacao() override;
  void Inicializar() override;
  void DesInicializar() override;
  bool EfetuarPagamento(util::Currency ValorPagto, TZOViTEFModalidadePagamento Modalidade,
                        const TZOViTEFTiposCartao& CartoesAceitos, TZOViTEFModalidadeFinanciamento Financiamento,
                        std::uint8_t Parcelas, util::DateTime DataPreDatado) override;
  bool EfetuarAdministrativa(TZOViTEFOperacao Operacao) override;
  // A code from 0 to 255 is the library operation to run; any other runs OperacaoAdministrativa.
  bool EfetuarAdministrativa(const std::string& CodOperacaoAdm) override;
  bool CancelarTransacao(const std::string& NSU, const std::string& CodigoAutorizacaoTransacao,
                         util::DateTime DataHoraTransacao, util::Currency Valor, const std::string& CodigoFinalizacao,
                         const std::string& Rede) override;
  // Confirms or undoes a stored transaction. A host that no longer holds it as pending (it was
  // settled before) leaves nothing to do: that is logged, and the stored response counts as
  // settled.
  void FinalizarTransacao(const std::string& Rede, const std::string& NSU, const std::string& CodigoFinalizacao,
                          TZOViTEFStatusTransacao AStatus) override;
  // Settles the pending transaction the host reported, else the last response's; the same
  // rule as FinalizarTransacao for a host that no longer holds it.
  void ResolverTransacaoPendente(TZOViTEFStatusTransacao AStatus) override;
  void AbortarTransacaoEmAndamento() override;
  void ExibirMensagemPinPad(const std::string& MsgPinPad) override;
  std::string ObterDadoPinPad(TZOViTEFAPIDadoPinPad TipoDado, std::int32_t TimeOut) override;

 private:
  // The references of a transaction the host holds as pending.
  struct References {
    std::string reqNum;
    std::string locRef;
    std::string extRef;
    std::string virtMerch;
    std::string authSyst;
  };

  void BridgeCallbacks();
  void CopySettings();
  bool Run(PWOPER operation, const TZOViTEFParametros& parameters);
  // Sends the confirmation or undo; a host that no longer holds the transaction is logged.
  void Confirm(TZOViTEFStatusTransacao status, const References& references);

  TZOViTEFAPI& component_;
  TZOViTEFPGWebAPI payGo_;
  std::string workingFolder_;
  References pending_;
};
