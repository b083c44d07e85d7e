#pragma once
// Base of the TEF drivers: the state every driver shares, the end-of-operation processing that
// stores, confirms and reports the last response, and the operations a concrete driver
// supplies (here they answer false or report that the driver lacks them).
#include <cstdint>
#include <string>

#include "tef/tef_resp.h"
#include "tef/tef_tipos.h"
#include "util/currency.h"
#include "util/datetime.h"

class TZOViTEFAPIComum;

class TZOViTEFAPIComumClass {
 public:
  explicit TZOViTEFAPIComumClass(TZOViTEFAPIComum& AOwner) : fpZOViTEFAPI(AOwner) {}
  virtual ~TZOViTEFAPIComumClass() = default;
  TZOViTEFAPIComumClass(const TZOViTEFAPIComumClass&) = delete;
  TZOViTEFAPIComumClass& operator=(const TZOViTEFAPIComumClass&) = delete;

  virtual std::string ClassName() const { return "TZOViTEFAPIComumClass"; }
  // The class of the responses the component must create for this driver.
  virtual TZOViTEFRespClass TEFRespClass() const { return &tef::NewResponse<TZOViTEFResp>; }

  bool Inicializado() const { return inicializado_; }
  TZOViTEFAPIMetodo OperacaoEmAndamento() const { return operacaoEmAndamento_; }

  virtual void MarcarInicioOperacao(TZOViTEFAPIMetodo Metodo) { operacaoEmAndamento_ = Metodo; }
  virtual void MarcarFimOperacao() { operacaoEmAndamento_ = TZOViTEFAPIMetodo::tefmtdNenhuma; }
  // Fills the component's last response from the driver's data.
  virtual void InterpretarDadosDaTransacao();
  // Interprets the transaction, writes its header, stores an approved response, confirms it
  // when the component confirms automatically and hands it to QuandoFinalizarOperacao.
  virtual void ProcessarFimDeOperacao();
  virtual void Inicializar();
  virtual void DesInicializar() { inicializado_ = false; }
  virtual void Autenticar() {}
  virtual bool EfetuarPagamento(util::Currency ValorPagto, TZOViTEFModalidadePagamento Modalidade,
                                const TZOViTEFTiposCartao& CartoesAceitos,
                                TZOViTEFModalidadeFinanciamento Financiamento, std::uint8_t Parcelas,
                                util::DateTime DataPreDatado);
  virtual bool EfetuarAdministrativa(TZOViTEFOperacao Operacao);
  virtual bool EfetuarAdministrativa(const std::string& CodOperacaoAdm);
  virtual bool CancelarTransacao(const std::string& NSU, const std::string& CodigoAutorizacaoTransacao,
                                 util::DateTime DataHoraTransacao, util::Currency Valor,
                                 const std::string& CodigoFinalizacao, const std::string& Rede);
  virtual void FinalizarTransacao(const std::string& Rede, const std::string& NSU, const std::string& CodigoFinalizacao,
                                  TZOViTEFStatusTransacao AStatus);
  virtual void ResolverTransacaoPendente(TZOViTEFStatusTransacao AStatus);
  virtual void AbortarTransacaoEmAndamento();

 protected:
  // Reports "Método: %s \r\nnão implementado para o TEF: %s" through the component.
  void ReportNotImplemented(const std::string& method);
  // Refuses a payment without a sale: "IdentificadorVenda não pode ser vazio".
  void RequireSaleIdentifier();

  TZOViTEFAPIComum& fpZOViTEFAPI;
  bool inicializado_ = false;

 private:
  // After an approved response that needs confirmation could not be stored: the transaction
  // is undone, so the library never confirms later a payment the sale did not record.
  void UndoUnrecordedApproval(TZOViTEFResp& response, const std::string& failure);

  TZOViTEFAPIMetodo operacaoEmAndamento_ = TZOViTEFAPIMetodo::tefmtdNenhuma;
};
