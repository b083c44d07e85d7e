#pragma once
// TNFeEnvioWebService: posts a request the host wrote itself (XMLEnvio) to the address and
// SOAP action the host gives, with the component's certificate, and hands back the
// content of the answer's SOAP body in RetWS.
#include <string>

#include "nfe/nfe_web_service.h"

class TNFeEnvioWebService : public TNFeWebService {
 public:
  explicit TNFeEnvioWebService(TZOViNFe& AOwner);

  // Empties the answer and Versao; the request stays.
  void Clear() override;

  std::string XMLEnvio;
  std::string URLEnvio;
  std::string SoapActionEnvio;  // also the namespace of the body's element

  // The versao attribute of XMLEnvio, as sent in the header's versaoDados.
  const std::string& Versao() const { return versao_; }

 protected:
  std::string NomeClasse() const override { return "TNFeEnvioWebService"; }
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  // XMLEnvio as it is.
  void DefinirDadosMsg() override;
  std::string GerarVersaoDadosSoap() override;
  // The answer's SOAP body becomes RetWS; true whatever it says.
  bool TratarResposta() override;
  std::string ObterMsgErro(const std::exception& E) override;
  // The host's request, whatever it is: only the transport's general limit holds.
  std::size_t MaxAnswerBytes() const override;

 private:
  std::string versao_;
};
