#pragma once
// Base of the card-payment component. It holds the settings every TEF driver needs, the store
// of the open sale's responses with their files, the last response and the policy for
// transactions left unconfirmed, and wraps every operation in one frame: a log line, the sale
// identifier, the driver's work and the end-of-operation processing, which runs even when the
// driver fails.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "tef/tef_api_dados.h"
#include "tef/tef_api_respostas.h"
#include "tef/tef_resp.h"
#include "tef/tef_tipos.h"
#include "util/currency.h"
#include "util/datetime.h"

class TZOViTEFAPIComumClass;

// Receives each log line; setting Tratado keeps the line out of the log file.
using TZOViTEFGravarLog = std::function<void(const std::string& ALogLine, bool& Tratado)>;
using TZOViTEFAPIEventoTransacao = std::function<void(const TZOViTEFResp& RespostaTEF)>;
using TZOViTEFAPIEventoTransacaoStatus =
    std::function<void(const TZOViTEFResp& RespostaTEF, TZOViTEFStatusTransacao Status)>;
using TZOViTEFAPIEventoTransacaoErro = std::function<void(const TZOViTEFResp& RespostaTEF, const std::string& MsgErro)>;

class TZOViTEFAPIComum {
 public:
  TZOViTEFAPIComum();
  virtual ~TZOViTEFAPIComum();
  TZOViTEFAPIComum(const TZOViTEFAPIComum&) = delete;
  TZOViTEFAPIComum& operator=(const TZOViTEFAPIComum&) = delete;

  virtual std::string ClassName() const { return "TZOViTEFAPIComum"; }

  // Log file; no log file when empty. A bare file name is placed in the executable's folder
  // at initialisation.
  const std::string& ArqLOG() const { return logFile_; }
  void SetArqLOG(const std::string& value) { logFile_ = value; }
  // The working folder of the response files, with its final "/"; empty is read as the
  // executable's folder + "tef/". This setting and the four below are refused once initialised;
  // changing the folder or how responses are kept gives the component a fresh, empty store.
  std::string DiretorioTrabalho() const;
  void SetDiretorioTrabalho(const std::string& value);
  bool GravarRespostas() const { return saveResponses_; }
  void SetGravarRespostas(bool value);
  bool LimparRespostasQuandoNovoIdentificador() const { return clearPerSale_; }
  void SetLimparRespostasQuandoNovoIdentificador(bool value);
  TZOViTEFTratamentoTransacaoPendente TratamentoTransacaoPendente() const { return pendingPolicy_; }
  void SetTratamentoTransacaoPendente(TZOViTEFTratamentoTransacaoPendente value);
  TZOViTEFTratamentoTransacaoInicializacao TratamentoTransacaoInicializacao() const { return startPolicy_; }
  void SetTratamentoTransacaoInicializacao(TZOViTEFTratamentoTransacaoInicializacao value);
  // Confirm a newly stored approved response at the end of its operation.
  bool ConfirmarTransacaoAutomaticamente = true;

  TZOViTEFAPIDadosAutomacao& DadosAutomacao() { return automation_; }
  TZOViTEFAPIDadosEstabelecimento& DadosEstabelecimento() { return merchant_; }
  TZOViTEFAPIDadosTerminal& DadosTerminal() { return terminal_; }

  TZOViTEFGravarLog QuandoGravarLog;
  // Required: receives the last response at the end of every operation.
  TZOViTEFAPIEventoTransacao QuandoFinalizarOperacao;
  // Receives a stored response once its confirmation or undo was sent.
  TZOViTEFAPIEventoTransacaoStatus QuandoFinalizarTransacao;
  // Required with tefpenPerguntar: the application decides on a pending transaction.
  TZOViTEFAPIEventoTransacaoErro QuandoDetectarTransacaoPendente;

  bool Inicializado() const;
  void SetInicializado(bool value);
  TZOViTEFAPIRespostas& RespostasTEF() { return *store_; }
  TZOViTEFResp& UltimaRespostaTEF() { return *lastResponse_; }
  bool EmTransacao() const;

  virtual void Inicializar();
  virtual void DesInicializar();
  // Logs "EZOViTEFAPIErro: " + the message and raises EZOViTEFAPIErro; a blank message does nothing.
  virtual void DoException(const std::string& AErrorMsg);
  virtual bool EfetuarAdministrativa(TZOViTEFOperacao Operacao, const std::string& IdentificadorTransacao = {});
  virtual bool EfetuarAdministrativa(const std::string& Operacao, const std::string& IdentificadorTransacao = {});
  virtual bool EfetuarPagamento(
      const std::string& IdentificadorTransacao, util::Currency ValorPagto,
      TZOViTEFModalidadePagamento Modalidade = TZOViTEFModalidadePagamento::tefmpNaoDefinido,
      const TZOViTEFTiposCartao& CartoesAceitos = {},
      TZOViTEFModalidadeFinanciamento Financiamento = TZOViTEFModalidadeFinanciamento::tefmfNaoDefinido,
      std::uint8_t Parcelas = 0, util::DateTime DataPreDatado = {});
  virtual bool CancelarTransacao(const std::string& NSU, const std::string& CodigoAutorizacaoTransacao,
                                 util::DateTime DataHoraTransacao, util::Currency Valor,
                                 const std::string& CodigoFinalizacao = {}, const std::string& Rede = {});
  // Sends the confirmation or undo and marks the stored response.
  virtual void FinalizarTransacao(const std::string& Rede, const std::string& NSU, const std::string& CodigoFinalizacao,
                                  TZOViTEFStatusTransacao AStatus);
  // The same for the last response.
  virtual void FinalizarTransacao(TZOViTEFStatusTransacao AStatus);
  // Applies the pending-transaction policy to the transaction MsgErro describes.
  virtual void ProcessarTransacaoPendente(const std::string& MsgErro);
  // Asks the driver to settle the pending transaction; the stored response under review, if
  // any, is marked settled and handed to QuandoFinalizarTransacao.
  virtual void ResolverTransacaoPendente(TZOViTEFStatusTransacao Status);
  virtual void GravarLog(const std::string& AString);

  void AbortarTransacaoEmAndamento();
  // Deletes every stored response with its file.
  void LimparRespostasTEF();
  void CarregarRespostasDoDiretorioTrabalho();
  // Applies the pending-transaction policy to every stored response still awaiting its
  // confirmation or undo.
  void VerificarTransacoesPendentes();
  void ConfirmarTransacoesPendentes();
  void EstornarTransacoesPendentes();
  void FinalizarTransacoesPendentes(TZOViTEFStatusTransacao Status);
  // Settles everything the working folder holds: unconfirmed transactions are undone (payments)
  // or confirmed (the others), confirmed payments are cancelled; a payment whose cancellation
  // is declined keeps its file.
  void CancelarOuEstornarTransacoesDiretorioTrabalho();

 protected:
  TZOViTEFAPIComumClass& TEFComum() const { return *driver_; }
  // Installs the driver the concrete component works with.
  void ReplaceDriver(std::unique_ptr<TZOViTEFAPIComumClass> driver);
  // A fresh store and last response, of the driver's response class, over the current settings.
  void RecreateResponses();
  // The events the application must have assigned before anything runs.
  virtual void CheckRequiredEvents();
  // Refuses with "Evento %s não foi implementado na sua aplicação" when the event is missing.
  void RequireEvent(bool assigned, const std::string& event);
  // Refuses a change of the named setting once initialised.
  void RefuseWhenStarted(const std::string& setting);
  // Sets a setting that is refused once initialised; false when the value was already set.
  template <class T>
  bool ChangeSetting(T& setting, const T& value, const std::string& name) {
    if (value == setting) return false;
    RefuseWhenStarted(name);
    setting = value;
    return true;
  }

 private:
  // The network, NSU and finalisation of a stored transaction.
  struct TransactionKey {
    std::string rede;
    std::string nsu;
    std::string finalizacao;
  };

  // The operation frame: log line, sale identifier (unless null), driver slot 0, the operation,
  // and driver slot 1 whatever happens.
  bool RunOperation(TZOViTEFAPIMetodo kind, const std::string& logLine, const std::string* saleIdentifier,
                    const std::function<bool()>& operation);
  // Marks the stored transaction finalised, with its file, and hands it to
  // QuandoFinalizarTransacao; nothing when it is not stored.
  void MarkFinalised(const TransactionKey& key, TZOViTEFStatusTransacao status);
  // Settles one response of the working folder; false when its record must stay (a declined
  // cancellation).
  bool SettleFolderResponse(const TZOViTEFResp& response);

  std::unique_ptr<TZOViTEFAPIComumClass> driver_;
  std::unique_ptr<TZOViTEFAPIRespostas> store_;
  std::unique_ptr<TZOViTEFResp> lastResponse_;
  std::string logFile_;
  std::string workingFolder_;
  bool saveResponses_ = true;
  bool clearPerSale_ = true;
  TZOViTEFTratamentoTransacaoPendente pendingPolicy_ = TZOViTEFTratamentoTransacaoPendente::tefpenConfirmar;
  TZOViTEFTratamentoTransacaoInicializacao startPolicy_ =
      TZOViTEFTratamentoTransacaoInicializacao::tefopiProcessarPendentes;
  TZOViTEFAPIDadosAutomacao automation_;
  TZOViTEFAPIDadosEstabelecimento merchant_;
  TZOViTEFAPIDadosTerminal terminal_;
  // The stored transaction whose pending state is being processed, while it is.
  std::optional<TransactionKey> underReview_;
};
