/*
 * Sends the host's own XML through the base service unchanged. DefinirDadosMsg reads the versao
 * attribute out of that XML and GerarVersaoDadosSoap repeats it in the header, so the data step
 * has to come first: after Clear the header would carry an empty versaoDados.
 */
#include "nfe/nfe_envio_web_service.h"

#include "dfe/dfe_ssl_http.h"
#include "dfe/layout/leitor.h"
#include "nfe/nfe_component.h"

TNFeEnvioWebService::TNFeEnvioWebService(TZOViNFe& AOwner) : TNFeWebService(AOwner) { TNFeEnvioWebService::Clear(); }

void TNFeEnvioWebService::Clear() {
  TNFeWebService::Clear();
  Identificar(pcn::TStatusZOViNFe::stEnvioWebService, pcn::TLayOut::LayNfeStatusServico, "", "");
  versao_.clear();
}

void TNFeEnvioWebService::DefinirURL() { SetURL(URLEnvio); }

void TNFeEnvioWebService::DefinirServicoEAction() {
  // One host string serves as both service and action, so neither is derived from the address.
  SetServico(SoapActionEnvio);
  SetSoapAction(SoapActionEnvio);
}

void TNFeEnvioWebService::DefinirDadosMsg() {
  pcn::TLeitor leitor;
  leitor.SetArquivo(XMLEnvio);
  leitor.SetGrupo(XMLEnvio);
  versao_ = leitor.rAtributo("versao");
  SetDadosMsg(XMLEnvio);
}

std::string TNFeEnvioWebService::GerarVersaoDadosSoap() { return "<versaoDados>" + versao_ + "</versaoDados>"; }

bool TNFeEnvioWebService::TratarResposta() {
  // No status is read here; the host has to judge the content itself.
  ExtrairCorpo({"Body"});
  return true;
}

std::size_t TNFeEnvioWebService::MaxAnswerBytes() const { return TDFeSSLHttpClass::kNoAnswerLimit; }

std::string TNFeEnvioWebService::ObterMsgErro(const std::exception&) {
  return "WebService: " + Servico() + "\r\n- Inativo ou Inoperante tente novamente.";
}
