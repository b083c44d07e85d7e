/*
 * Runs the web service that administers the NFC-e security codes: Clear sets the service identity
 * and an empty answer, DefinirDadosMsg builds the request and TratarResposta reads the reply. A
 * request can carry a code, so saved messages are limited to their owner. Their names depend on
 * prefixo_, which DefinirDadosMsg sets, so the request has to be built before anything is saved.
 */
#include "nfe/administrar_csc_nfce.h"

#include "nfe/adm_csc_nfce.h"
#include "nfe/answer_reading.h"
#include "nfe/nfe_component.h"
#include "nfe/request_writing.h"
#include "nfe/sefaz_status.h"
#include "util/files.h"

TAdministrarCSCNFCe::TAdministrarCSCNFCe(TZOViNFe& AOwner) : TNFeWebService(AOwner) { TAdministrarCSCNFCe::Clear(); }

void TAdministrarCSCNFCe::Clear() {
  TNFeWebService::Clear();
  Identificar(pcn::TStatusZOViNFe::stAdmCSCNFCe, pcn::TLayOut::LayAdministrarCSCNFCe, "ped-csc", "csc");
  retAdmCSCNFCe_ = std::make_unique<nfe::TRetAdmCSCNFCe>();
}

void TAdministrarCSCNFCe::DefinirServicoEAction() {
  SetServico(ObterUrlWsdl() + "CscNFCe");
  // Built on Servico(), so the service must be set first.
  SetSoapAction(Servico() + "/admCscNFCe");
}

void TAdministrarCSCNFCe::DefinirDadosMsg() {
  prefixo_ = nfe::RequestTimeStamp();
  nfe::TAdmCSCNFCe pedido;
  CopiarOpcoesGerador(pedido.Gerador.Opcoes);
  pedido.Versao = VersaoServico();
  pedido.tpAmb = ConfiguracoesNFe().WebServices().Ambiente;
  pedido.raizCNPJ = RaizCNPJ;
  pedido.indOP = indOP;
  pedido.idCsc = idCsc;
  pedido.codigoCsc = codigoCsc;
  pedido.GerarXML();
  SetDadosMsg(pedido.Gerador.ArquivoFormatoXML);
}

bool TAdministrarCSCNFCe::TratarResposta() {
  retAdmCSCNFCe_->Leitor.SetArquivo(ExtrairRetorno({"cscNFCeResult", "nfeResultMsg"}));
  // The result of reading is checked before xMotivo and cStat are used.
  nfe::RequireAnswerRead(retAdmCSCNFCe_->LerXml(), retAdmCSCNFCe_->failure);
  SetMsg(retAdmCSCNFCe_->xMotivo);
  return nfe::CscAnswered(retAdmCSCNFCe_->cStat);
}

void TAdministrarCSCNFCe::GravarRequisicao() {
  // The base class goes first, since a file can only be restricted once it exists.
  TNFeWebService::GravarRequisicao();
  RestringirArquivos(ArqEnv());
}

void TAdministrarCSCNFCe::GravarRetorno() {
  TNFeWebService::GravarRetorno();
  RestringirArquivos(ArqResp());
}

void TAdministrarCSCNFCe::RestringirArquivos(const std::string& parte) const {
  // The part "ped-csc" gives prefixo_ + "-ped-csc.xml" and prefixo_ + "-ped-csc-soap.xml".
  const std::string pasta = util::IncludeTrailingSlash(Configuracoes().Arquivos().PathSalvar());
  // A file the settings did not save is not there, and is left alone.
  for (const char* sufixo : {".xml", "-soap.xml"}) util::KeepOwnerOnly(pasta + prefixo_ + "-" + parte + sufixo);
}

std::string TAdministrarCSCNFCe::ObterMsgLog() {
  const nfe::TRetAdmCSCNFCe& retorno = *retAdmCSCNFCe_;
  return FormatarLog(
      "Versão Layout: %s \r\nAmbiente: %s \r\nStatus Código: %s \r\nStatus Descrição: %s \r\n",
      {retorno.versao, pcn::TipoAmbienteParaTexto(retorno.tpAmb), std::to_string(retorno.cStat), retorno.xMotivo});
}

std::string TAdministrarCSCNFCe::ObterMsgErro(const std::exception&) {
  // The text is fixed; nothing from the exception is passed on.
  return "WebService Administrar CSC da NFC-e:\r\n- Inativo ou Inoperante tente novamente.";
}
