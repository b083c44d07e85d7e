#pragma once
// TDFeWebService: the template of every SEFAZ service client. Executar prepares the
// service (address, namespace, SOAP action), builds the data message, wraps it in a SOAP
// 1.2 envelope, saves the request, transmits it with the certificate (or through the
// host's OnTransmit), lets the concrete service read the answer, logs, saves the answer,
// and turns every failure into the component's error road. Concrete services override
// the steps.
#include <exception>
#include <functional>
#include <string>

#include "dfe/zovidfe.h"
#include "dfe/layout/gerador.h"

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

  const std::string& SoapVersion() const { return FPSoapVersion; }
  const std::string& SoapEnvelopeAtributtes() const { return FPSoapEnvelopeAtributtes; }
  const std::string& HeaderElement() const { return FPHeaderElement; }
  const std::string& BodyElement() const { return FPBodyElement; }
  const std::string& CabMsg() const { return FPCabMsg; }
  const std::string& DadosMsg() const { return FPDadosMsg; }
  const std::string& EnvelopeSoap() const { return FPEnvelopeSoap; }
  const std::string& RetornoWS() const { return FPRetornoWS; }
  const std::string& RetWS() const { return FPRetWS; }
  const std::string& Msg() const { return FPMsg; }
  const std::string& URL() const { return FPURL; }
  const std::string& VersaoServico() const { return FPVersaoServico; }
  const std::string& ArqEnv() const { return FPArqEnv; }
  const std::string& ArqResp() const { return FPArqResp; }
  const std::string& Servico() const { return FPServico; }
  const std::string& SoapAction() const { return FPSoapAction; }
  const std::string& MimeType() const { return FPMimeType; }
  const std::string& AuthorizationHeader() const { return FPAuthorizationHeader; }
  bool ValidateReturnCode() const { return FPValidateReturnCode; }

  // The most transmissions one call makes when OnTransmitError keeps asking to retry.
  static constexpr int kMaxTransmissoes = 10;

 protected:
  virtual void RegistrarLog(const std::string& Msg, bool Exibir = false);
  virtual void LevantarErro(const std::string& Msg, const std::exception* E = nullptr);
  virtual void PrepararServico();
  virtual void DefinirServicoEAction();
  virtual void DefinirURL();
  virtual void DefinirDadosMsg();
  virtual void MontarEnvelopeSoap();
  virtual void GravarRequisicao();
  virtual void TransmitirEnvelope();
  virtual bool TratarResposta();
  virtual void GravarRetorno();
  virtual void EncerrarServico();
  virtual void ChecarRetornoVazio();
  virtual std::string ObterUrlWsdl();
  virtual void AssinarDadosMsg(const std::string& ConteudoXML, const std::string& docElement,
                               const std::string& infElement, const std::string& SignatureNode = "",
                               const std::string& SelectionNamespaces = "", const std::string& IdSignature = "",
                               const std::string& MsgErro = "");
  virtual std::string ObterMsgLog();
  virtual std::string ObterMsgErro(const std::exception& E);
  virtual std::string MontarCabecalhoSoap();
  virtual std::string GerarVersaoDadosSoap();
  virtual std::string GerarCUFSoap();
  virtual std::string ObterPrefixoArquivo();

  // The concrete class's name, as the messages show it.
  std::string NomeClasse() const;
  TConfiguracoes& Configuracoes() const { return FPOwner.Configuracoes(); }

  TZOViDFe& FPOwner;
  std::string FPSoapVersion = "soap12";
  std::string FPSoapEnvelopeAtributtes;
  std::string FPHeaderElement = "nfeCabecMsg";
  std::string FPBodyElement = "nfeDadosMsg";
  std::string FPCabMsg;
  std::string FPDadosMsg;
  std::string FPEnvelopeSoap;
  std::string FPRetornoWS;
  std::string FPRetWS;
  std::string FPMsg;
  std::string FPURL;
  std::string FPVersaoServico;
  std::string FPArqEnv;
  std::string FPArqResp;
  std::string FPServico;
  std::string FPSoapAction;
  std::string FPMimeType;
  std::string FPAuthorizationHeader;
  bool FPValidateReturnCode = true;
};
