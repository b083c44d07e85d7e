#pragma once
// TDFeWebService: the template of every SEFAZ service client. Executar prepares the
// service (address, namespace, SOAP action), builds the data message, wraps it in a SOAP
// 1.2 envelope, saves the request, transmits it with the certificate (or through the
// host's OnTransmit), lets the concrete service read the answer, logs, saves the answer,
// and turns every failure into the component's error road.
//
// A concrete service derives from it and:
//   - names itself in NomeClasse (the name the messages show);
//   - overrides the steps it fills in: DefinirURL (SetURL, SetVersaoServico),
//     DefinirServicoEAction (SetServico, SetSoapAction), DefinirDadosMsg (SetDadosMsg, or
//     AssinarDadosMsg), GerarVersaoDadosSoap, TratarResposta (SetRetWS, then
//     ChecarRetornoVazio; SetMsg) and, when it has them, ObterMsgLog and ObterMsgErro;
//   - sets its file-name parts (SetArqEnv, SetArqResp) and, when it sends no SOAP header,
//     SetHeaderElement("") in its Clear or constructor.
// The texts of the call are kept here and read through the public accessors; only the
// template writes the envelope's answer (RetornoWS). SoapVersion, SoapEnvelopeAtributtes,
// MimeType, AuthorizationHeader and ValidateReturnCode keep the template's defaults, which
// every NF-e service sends with; BodyElement changes only for a compressed batch.
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "dfe/answer_failure.h"
#include "dfe/layout/gerador.h"
#include "dfe/zovidfe.h"
#include "util/strings.h"

class TDFeWebService {
 public:
  explicit TDFeWebService(TZOViDFe& AOwner);
  virtual ~TDFeWebService() = default;
  TDFeWebService(const TDFeWebService&) = delete;
  TDFeWebService& operator=(const TDFeWebService&) = delete;

  // True when the concrete service's TratarResposta says so.
  virtual bool Executar();
  // Empties DadosMsg, RetornoWS, RetWS and Msg.
  virtual void Clear();

  // Copies the text options of the settings into a message writer's options: alert
  // template, accent and blank removal, indentation and the line-break marker.
  void CopiarOpcoesGerador(pcn::TGeradorOpcoes& Opcoes) const;

  // Shows a message to the user (the host's modal message box); asked by RegistrarLog
  // when the log handler did not take the message and WebServices.Visualizar is on.
  std::function<void(const std::string& Mensagem)> OnExibirMensagem;

  const std::string& SoapVersion() const { return soapVersion_; }
  const std::string& SoapEnvelopeAtributtes() const { return soapEnvelopeAtributtes_; }
  const std::string& HeaderElement() const { return headerElement_; }
  const std::string& BodyElement() const { return bodyElement_; }
  const std::string& CabMsg() const { return cabMsg_; }
  const std::string& DadosMsg() const { return dadosMsg_; }
  const std::string& EnvelopeSoap() const { return envelopeSoap_; }
  const std::string& RetornoWS() const { return retornoWS_; }
  const std::string& RetWS() const { return retWS_; }
  const std::string& Msg() const { return msg_; }
  const std::string& URL() const { return url_; }
  const std::string& VersaoServico() const { return versaoServico_; }
  const std::string& ArqEnv() const { return arqEnv_; }
  const std::string& ArqResp() const { return arqResp_; }
  const std::string& Servico() const { return servico_; }
  const std::string& SoapAction() const { return soapAction_; }
  const std::string& MimeType() const { return mimeType_; }
  const std::string& AuthorizationHeader() const { return authorizationHeader_; }
  bool ValidateReturnCode() const { return validateReturnCode_; }

  // The most transmissions one call makes when OnTransmitError keeps asking to retry.
  static constexpr int kMaxTransmissoes = 10;

 protected:
  // Steps a concrete service overrides (the base versions that say "não implementado"
  // raise "<Step> não implementado para: " + NomeClasse through LevantarErro).

  // Logs through the component; with Exibir, shows the text when the log handler did not
  // take it and WebServices.Visualizar is on.
  virtual void RegistrarLog(const std::string& Msg, bool Exibir = false);
  // The component's GerarException: logs, then raises unless the host handled it.
  virtual void LevantarErro(const std::string& Msg, const std::exception* E = nullptr);
  // Clear, DefinirURL, DefinirServicoEAction, and the checks of URL, Servico and
  // SoapAction; a SoapAction of "*" becomes empty.
  virtual void PrepararServico();
  // Sets Servico and SoapAction. Not implemented in the base.
  virtual void DefinirServicoEAction();
  // Sets URL (and VersaoServico). Not implemented in the base.
  virtual void DefinirURL();
  // Sets DadosMsg. Not implemented in the base.
  virtual void DefinirDadosMsg();
  // Builds EnvelopeSoap from SoapVersion, the header (MontarCabecalhoSoap) and DadosMsg.
  virtual void MontarEnvelopeSoap();
  // Saves DadosMsg and EnvelopeSoap when ArqEnv is set and the save switches are on.
  virtual void GravarRequisicao();
  // Checks the certificate's validity, then sends EnvelopeSoap; the answer is RetornoWS.
  virtual void TransmitirEnvelope();
  // Reads RetornoWS into RetWS and Msg; the result of Executar. Not implemented in the base.
  virtual bool TratarResposta();
  // Saves RetWS and RetornoWS when ArqResp is set and the save switches are on.
  virtual void GravarRetorno();
  // Runs at the end of every Executar, also after a failure. Nothing in the base.
  virtual void EncerrarServico();
  // Raises "Erro ao obter resposta do webservice." when RetWS is empty, followed by RetornoWS
  // cut (util::AnswerExcerpt) when there is one (a dfe::EAnswerFailure marked empty, with what
  // SetLeituraRetorno kept).
  virtual void ChecarRetornoVazio();
  // Runs `read`, which reads RetornoWS as the service's answer. A failure to read it raises
  // dfe::EAnswerFailure with the failure's own text, the HTTP status and RetornoWS, marked
  // unreadable, so a caller can name the cause and its log keeps the answer, with what libxml2's
  // reading of RetornoWS told: the refusal's own (dfe::EUnreadAnswer), else what
  // SetLeituraRetorno kept; one that is an EAnswerFailure already passes as it is. Nothing is
  // copied when the read succeeds.
  template <class Read>
  decltype(auto) ReadAnswer(Read&& read) {
    try {
      return read();
    } catch (const dfe::EAnswerFailure&) {
      throw;
    } catch (const std::exception& failure) {
      RaiseUnreadAnswer(failure);
    }
  }
  // The component's namespace + "/wsdl/".
  virtual std::string ObterUrlWsdl();
  // Signs ConteudoXML through the facade into DadosMsg; a failure raises MsgErro and its
  // reason through LevantarErro.
  virtual void AssinarDadosMsg(const std::string& ConteudoXML, const std::string& docElement,
                               const std::string& infElement, const std::string& SignatureNode = "",
                               const std::string& SelectionNamespaces = "", const std::string& IdSignature = "",
                               const std::string& MsgErro = "");
  // The answer's summary for the log (shown when allowed). Empty in the base.
  virtual std::string ObterMsgLog();
  // The text raised when the transmission or TratarResposta fails. Empty in the base.
  virtual std::string ObterMsgErro(const std::exception& E);
  // The SOAP header's content: GerarCUFSoap followed by GerarVersaoDadosSoap.
  virtual std::string MontarCabecalhoSoap();
  // "<versaoDados>...</versaoDados>". Not implemented in the base.
  virtual std::string GerarVersaoDadosSoap();
  // "<cUF>" + the state's code + "</cUF>".
  virtual std::string GerarCUFSoap();
  // The saved files' prefix: now as "yyyymmddhhnnss".
  virtual std::string ObterPrefixoArquivo();

  // The concrete class's name, as the messages show it ("URL não definida para: " + name).
  virtual std::string NomeClasse() const = 0;
  // The most bytes the transport reads of the service's answer; a larger one fails the send.
  // Base: no limit of the service's own (the transport's general limit holds).
  virtual std::size_t MaxAnswerBytes() const;

  TZOViDFe& Owner() const { return owner_; }
  TConfiguracoes& Configuracoes() const { return owner_.Configuracoes(); }

  // Set by DefinirURL: the service address and its layout version text.
  void SetURL(const std::string& Value) { url_ = Value; }
  void SetVersaoServico(const std::string& Value) { versaoServico_ = Value; }
  // Set by DefinirServicoEAction: the service's namespace and its SOAP action ("*": none).
  void SetServico(const std::string& Value) { servico_ = Value; }
  void SetSoapAction(const std::string& Value) { soapAction_ = Value; }
  // Set by DefinirDadosMsg: the request's fiscal XML.
  void SetDadosMsg(const std::string& Value) { dadosMsg_ = Value; }
  // For a MontarEnvelopeSoap that adjusts the envelope the template built.
  void SetEnvelopeSoap(const std::string& Value) { envelopeSoap_ = Value; }
  // Set by TratarResposta: the answer's fiscal XML and the message for the host, which
  // shows a text of the answer cut (util::AnswerExcerpt).
  void SetRetWS(const std::string& Value) { retWS_ = Value; }
  void SetMsg(const std::string& Value) { msg_ = util::AnswerExcerpt(Value); }
  // What libxml2's reading of RetornoWS told, once the service's reader read it: a refusal of
  // the answer later on (dfe::EUnreadAnswer, from TratarResposta, say) carries it, so its report
  // reads the answer no more. It goes with RetornoWS (a new send, Clear).
  void SetLeituraRetorno(const dfe::AnswerReading& Value) { leituraRetorno_ = Value; }
  // The element inside the SOAP header; empty sends no header.
  void SetHeaderElement(const std::string& Value) { headerElement_ = Value; }
  // The element inside the SOAP body (a compressed batch travels in another one).
  void SetBodyElement(const std::string& Value) { bodyElement_ = Value; }
  // File-name parts of the saved request and answer; empty saves none.
  void SetArqEnv(const std::string& Value) { arqEnv_ = Value; }
  void SetArqResp(const std::string& Value) { arqResp_ = Value; }

 private:
  void CheckCertificateValidity() const;
  [[noreturn]] void RaiseUnreadAnswer(const std::exception& failure) const;
  // Sends the envelope until it goes through, OnTransmitError stops asking for a retry,
  // or kMaxTransmissoes sends were made.
  void SendWithRetries();
  // One send, through the host's OnTransmit or the facade; the codes are set also when
  // it fails.
  void SendOnce(int& httpResultCode, int& internalErrorCode);

  TZOViDFe& owner_;
  std::string soapVersion_ = "soap12";
  std::string soapEnvelopeAtributtes_;
  std::string headerElement_ = "nfeCabecMsg";
  std::string bodyElement_ = "nfeDadosMsg";
  std::string cabMsg_;
  std::string dadosMsg_;
  std::string envelopeSoap_;
  std::string retornoWS_;
  std::optional<dfe::AnswerReading> leituraRetorno_;
  std::string retWS_;
  std::string msg_;
  std::string url_;
  std::string versaoServico_;
  std::string arqEnv_;
  std::string arqResp_;
  std::string servico_;
  std::string soapAction_;
  std::string mimeType_;
  std::string authorizationHeader_;
  bool validateReturnCode_ = true;
};
