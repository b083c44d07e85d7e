/*
 * Asks the tax service for the result of a batch by its receipt number and turns the answer into
 * plain fields. The request side chooses address, service and action and writes the query XML. The
 * answer side gives the returned text to a reader object and copies its status fields, while the
 * protocols stay in the reader. Clear creates that reader, so the constructor runs it before
 * anything else can use it.
 */
#include "nfe/receipt_query_service.h"

#include "nfe/answer_reading.h"
#include "nfe/cons_reci_dfe.h"
#include "nfe/nfe_component.h"
#include "util/strings.h"

namespace nfe {

ReceiptQueryService::ReceiptQueryService(TZOViNFe& AOwner, TNotasFiscais& ANotasFiscais, pcn::TStatusZOViNFe status)
    : DocumentListService(AOwner, ANotasFiscais), status_(status) {
  ReceiptQueryService::Clear();
}

void ReceiptQueryService::Clear() {
  DocumentListService::Clear();
  Identificar(status_, pcn::TLayOut::LayNfeRetAutorizacao, "ped-rec", "pro-rec");
  SetTpAmb(ConfiguracoesNFe().WebServices().Ambiente);
  versao_.clear();
  verAplic_.clear();
  cStat_ = 0;
  cUF_ = 0;
  xMotivo_.clear();
  cMsg_ = 0;
  xMsg_.clear();
  // LerXML appends protocols, so a new reader keeps those of an earlier answer out. References
  // obtained from NFeRetorno() before this line end here.
  nfeRetorno_ = std::make_unique<TRetConsReciDFe>("NFe");
}

std::string ReceiptQueryService::Recibo() const { return util::Trim(recibo_); }

void ReceiptQueryService::DefinirURL() {
  DefinirURLDoLote(pcn::TLayOut::LayNfeRetAutorizacao, pcn::TLayOut::LayNfeRetRecepcao);
}

void ReceiptQueryService::DefinirServicoEAction() {
  // The version matters only for the authorisation layout; the older layout uses NfeRetRecepcao2
  // whatever the version.
  if (!LayoutDeAutorizacao())
    DefinirServicoComoAcao("NfeRetRecepcao2");
  else if (VersaoDoLote() != pcn::TpcnVersaoDF::ve400)
    DefinirServicoComoAcao("NfeRetAutorizacao");
  else
    DefinirServicoEActionPadrao("NFeRetAutorizacao4", "/nfeRetAutorizacaoLote");
}

void ReceiptQueryService::DefinirDadosMsg() {
  TConsReciDFe pedido(VersaoServico(), "xmlns=\"" + ZOViNFe().GetNameSpaceURI() + "\"", "NFe");
  CopiarOpcoesGerador(pedido.Gerador.Opcoes);
  pedido.tpAmb = TpAmb();
  pedido.nRec = Recibo();
  pedido.GerarXML();
  SetDadosMsg(pedido.Gerador.ArquivoFormatoXML);
}

void ReceiptQueryService::LerResposta() {
  const std::string texto = ExtrairRetorno(
      {"nfeRetAutorizacaoResult", "nfeRetAutorizacaoLoteResult", "nfeResultMsg", "nfeRetRecepcao2Result"});
  nfeRetorno_->Leitor.SetArquivo(texto);
  // LerXML reports a failure by its result, so result and reason are passed on before any field is
  // copied.
  RequireAnswerRead(nfeRetorno_->LerXML(), nfeRetorno_->failure);
  versao_ = nfeRetorno_->versao;
  SetTpAmb(nfeRetorno_->tpAmb);
  verAplic_ = nfeRetorno_->verAplic;
  cStat_ = nfeRetorno_->cStat;
  cUF_ = nfeRetorno_->cUF;
  xMotivo_ = nfeRetorno_->xMotivo;
  cMsg_ = nfeRetorno_->cMsg;
  xMsg_ = nfeRetorno_->xMsg;
  SetMsg(xMotivo_);
}

// The list counts from 0, so i = 1 reads ProtDFe[0]; i must lie between 1 and the number of
// protocols.
std::string ReceiptQueryService::ProtocoloRecebido(int i) const { return nfeRetorno_->ProtDFe[i - 1].XMLprotDFe; }

}  // namespace nfe
