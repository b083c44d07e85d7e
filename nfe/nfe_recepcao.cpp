/*
 * Joins the signed documents into one enviNFe message, sends it and reads the answer in one of two
 * ways. RespostaAssincrona makes that choice for the reading, the log and the file names alike, so
 * the three stay in step. The asynchronous way stores the receipt and leaves the documents alone;
 * the synchronous way matches the protocol to a document by its key and updates that document. The
 * fields cStat_ and xMotivo_ therefore hold the batch's outcome or the protocol's, depending on
 * the way taken.
 */
#include "nfe/nfe_recepcao.h"

#include "dfe/base/byte_encoding.h"
#include "dfe/layout/layout_state_codes.h"
#include "nfe/answer_reading.h"
#include "nfe/answer_reason.h"
#include "nfe/batch_gzip.h"
#include "nfe/nfe_component.h"
#include "nfe/notas_fiscais.h"
#include "nfe/ret_cons_sit_nfe.h"
#include "nfe/ret_env_nfe.h"
#include "nfe/saved_file_name.h"
#include "nfe/sefaz_status.h"
#include "util/strings.h"
#include "util/xml_tag.h"
#include "util/xml_text.h"

namespace {

// Every `de` in `texto`, compared ignoring ASCII case, replaced by `para`.
std::string TrocarIgnorandoCaixa(const std::string& texto, const std::string& de, const std::string& para) {
  // Matches are found in the lowercase copy but cut from the original, which works because
  // changing ASCII case keeps every position. The searched text must not be empty: it would match
  // at the same place again and again, and the loop would not end.
  const std::string minusculas = util::LowerCase(texto);
  const std::string procurado = util::LowerCase(de);
  std::string resultado;
  std::size_t inicio = 0;
  for (std::size_t achado = minusculas.find(procurado); achado != std::string::npos;
       achado = minusculas.find(procurado, inicio)) {
    resultado.append(texto, inicio, achado - inicio).append(para);
    inicio = achado + procurado.size();
  }
  return resultado.append(texto, inicio, std::string::npos);
}

bool Contem(const std::string& texto, const std::string& trecho) {
  return util::LowerCase(texto).find(util::LowerCase(trecho)) != std::string::npos;
}

// What a synchronous answer says of the document sent: its protocol's reason, or its status
// when the protocol gives none; a processed batch without the protocol says nothing of the
// document, and its own reason ("Lote processado") is no failure.
std::string MotivoDoDocumento(const nfe::TRetConsSitNFe& retorno) {
  const pcn::TProcNFe& protocolo = retorno.protNFe;
  // A status above zero is the sign that a protocol is present. When its reason is blank,
  // AnswerReason supplies the text from the status.
  if (protocolo.cStat > 0)
    return util::Trim(protocolo.xMotivo).empty() ? nfe::AnswerReason(protocolo.cStat, protocolo.xMotivo)
                                                 : protocolo.xMotivo;
  if (nfe::BatchProcessed(retorno.cStat))
    return "A resposta da SEFAZ ao lote processado (" + std::to_string(retorno.cStat) +
           ") não traz o protocolo da NF-e (protNFe ausente ou sem seus campos)";
  return retorno.xMotivo;
}

}  // namespace

TNFeRecepcao::TNFeRecepcao(TZOViNFe& AOwner, TNotasFiscais& ANotasFiscais)
    : DocumentListService(AOwner, ANotasFiscais) {
  TNFeRecepcao::Clear();
}

void TNFeRecepcao::Clear() {
  DocumentListService::Clear();
  Identificar(pcn::TStatusZOViNFe::stNFeRecepcao, pcn::TLayOut::LayNfeAutorizacao, "env-lot", "rec");
  // The configured environment stands until LerCabecalho replaces it with the one in the answer.
  SetTpAmb(ConfiguracoesNFe().WebServices().Ambiente);
  recibo_.clear();
  versao_.clear();
  verAplic_.clear();
  cStat_ = 0;
  cUF_ = 0;
  xMotivo_.clear();
  dhRecbto_ = {};
  tMed_ = 0;
  protocolo_.clear();
  chNFe_.clear();
  cStatProtocolo_ = 0;
  xMotivoProtocolo_.clear();
}

std::string TNFeRecepcao::Lote() const { return util::Trim(lote_); }

std::string TNFeRecepcao::Recibo() const { return util::Trim(recibo_); }

void TNFeRecepcao::DefinirURL() { DefinirURLDoLote(pcn::TLayOut::LayNfeAutorizacao, pcn::TLayOut::LayNfeRecepcao); }

void TNFeRecepcao::DefinirServicoEAction() {
  const bool versao400 = VersaoDoLote() == pcn::TpcnVersaoDF::ve400;
  if (!LayoutDeAutorizacao())
    DefinirServicoComoAcao("NfeRecepcao2");
  else if (!versao400)
    DefinirServicoComoAcao("NfeAutorizacao");
  else
    DefinirServicoEActionPadrao("NFeAutorizacao4", "/nfeAutorizacaoLote");
  // The suffix is added to the action chosen above, so this must follow that choice. The body
  // element is set in both branches, so an object used first zipped and then plain does not keep
  // the zipped name.
  if (zipado_) {
    SetSoapAction(SoapAction() + (versao400 ? "ZIP" : "LoteZip"));
    SetBodyElement("nfeDadosMsgZip");
  } else {
    SetBodyElement("nfeDadosMsg");
  }
}

// Writes the batch in list order. The indSinc element appears for the authorisation layout, for
// NFC-e or from version 3.10 on, and is left out altogether otherwise.
void TNFeRecepcao::DefinirDadosMsg() {
  const pcn::TpcnVersaoDF versao = VersaoDoLote();
  std::string indSinc;
  if (LayoutDeAutorizacao() || ConfiguracoesNFe().Geral().ModeloDF() == pcn::TpcnModeloDF::moNFCe ||
      versao >= pcn::TpcnVersaoDF::ve310)
    indSinc = std::string("<indSinc>") + (sincrono_ ? "1" : "0") + "</indSinc>";

  std::string documentos;
  TNotasFiscais& notas = NotasFiscais();
  for (int i = 0; i < notas.Count(); ++i)
    documentos += util::ExtrairConteudoTag(notas.Items(i).XMLAssinado(), "NFe", true, false, false);

  std::string dados = "<enviNFe xmlns=\"" + ZOViNFe().GetNameSpaceURI() + "\" versao=\"" + VersaoServico() +
                      "\"><idLote>" + Lote() + "</idLote>" + indSinc + documentos + "</enviNFe>";
  // The declaration is added only to the text being compressed. Base64 comes last because gzip
  // output is binary and the message has to be text.
  if (zipado_) dados = dfe::CodificarBase64(nfe::GzipBatch(std::string(util::kDeclaracaoUTF8) + dados));
  // The limit applies to the text as sent, so a zipped batch is measured after Base64. At four
  // characters for three bytes, 384000 compressed bytes become 512000 characters and still pass;
  // one character more is refused.
  if (dados.size() > kTamanhoMaximo)
    Interromper("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " + std::to_string(dados.size() / 1024) +
                " Kbytes");
  SetDadosMsg(dados);
  // A receipt left from an earlier send would make ObterPrefixoArquivo name a synchronous batch's
  // files after it.
  recibo_.clear();
}

// Asking for a synchronous send is not enough: an NF-e batch below 3.10 is still answered with a
// receipt, while NFC-e follows sincrono_ at any version. The comparison relies on the enumerators
// being declared in ascending version order.
bool TNFeRecepcao::RespostaAssincrona() const {
  return !sincrono_ || (ConfiguracoesNFe().Geral().ModeloDF() == pcn::TpcnModeloDF::moNFe &&
                        VersaoDoLote() < pcn::TpcnVersaoDF::ve310);
}

bool TNFeRecepcao::TratarResposta() {
  // The names cover the result elements of the different services and their zipped forms, so the
  // reading need not know which one was called.
  const std::string texto =
      ExtrairRetorno({"nfeAutorizacaoLoteResult", "nfeAutorizacaoResult", "nfeAutorizacaoLoteZipResult", "nfeResultMsg",
                      "nfeResultMsgZip", "nfeRecepcaoLote2Result"});
  return RespostaAssincrona() ? TratarRespostaAssincrona(texto) : TratarRespostaSincrona(texto);
}

void TNFeRecepcao::LerCabecalho(const nfe::SefazAnswer& retorno) {
  versao_ = retorno.versao;
  SetTpAmb(retorno.tpAmb);
  verAplic_ = retorno.verAplic;
  cUF_ = retorno.cUF;
}

// The status kept here is the batch's own, since no document has a result yet; TakeReceiptResult
// overwrites it once the receipt has been polled.
bool TNFeRecepcao::TratarRespostaAssincrona(const std::string& texto) {
  nfe::TretEnvNFe retorno;
  retorno.Leitor.SetArquivo(texto);
  nfe::RequireAnswerRead(retorno.LerXml(), retorno.failure);
  LerCabecalho(retorno);
  cStat_ = retorno.cStat;
  xMotivo_ = retorno.xMotivo;
  dhRecbto_ = retorno.infRec.dhRecbto;
  tMed_ = retorno.infRec.tMed;
  recibo_ = retorno.infRec.nRec;
  SetMsg(xMotivo_);
  return nfe::ReceiptGiven(cStat_);
}

bool TNFeRecepcao::TratarRespostaSincrona(const std::string& texto) {
  // The reader used below knows the root retConsSitNFe, so the answer's root is renamed to it, in
  // opening and closing tags alike. A text without retEnviNFe is taken to have the root
  // retConsReciNFe.
  const std::string raiz = Contem(texto, "retEnviNFe") ? "retEnviNFe" : "retConsReciNFe";
  nfe::TRetConsSitNFe retorno;
  retorno.Leitor.SetArquivo(TrocarIgnorandoCaixa(texto, raiz, "retConsSitNFe"));
  nfe::RequireAnswerRead(retorno.LerXml(), retorno.failure);
  const pcn::TProcNFe& protocolo = retorno.protNFe;
  LerCabecalho(retorno);
  dhRecbto_ = retorno.dhRecbto;
  chNFe_ = retorno.chNfe;
  recibo_ = retorno.nRec;
  // Kept apart from cStat_ because the log prints the protocol's own values, which may differ from
  // the batch's.
  cStatProtocolo_ = protocolo.cStat;
  xMotivoProtocolo_ = protocolo.xMotivo;
  // The document's outcome is its protocol's, reason and all: the batch's own status and
  // reason stand only where the answer holds no protocol.
  const bool comProtocolo = protocolo.cStat > 0;
  cStat_ = comProtocolo ? protocolo.cStat : retorno.cStat;
  xMotivo_ = comProtocolo ? protocolo.xMotivo : retorno.xMotivo;
  SetMsg(MotivoDoDocumento(retorno));
  // Two statuses must both pass: a processed batch can still hold a rejected document. In that
  // case the status and message are already set, but protocolo_ and the document are left
  // untouched.
  if (!nfe::BatchProcessed(retorno.cStat) || !nfe::Processed(protocolo.cStat)) return false;

  protocolo_ = protocolo.nProt;
  NotaFiscal* nota = NotaDaChave(protocolo.chNFe);
  if (nota == nullptr) {
    SetMsg("O protocolo " + protocolo.nProt + " é da chave " + protocolo.chNFe + ", que não está no lote enviado");
    return false;
  }
  // The protocol proves the document as it came; the document then takes the batch
  // answer's environment (which must be the document's too) and application version.
  nfe::RequireProtocolOf(protocolo, *nota);
  pcn::TProcNFe recebido;
  recebido.Assign(protocolo);
  recebido.tpAmb = retorno.tpAmb;
  recebido.verAplic = retorno.verAplic;
  AtualizarNota(*nota, recebido, retorno.XMLprotNFe);
  return nfe::Authorised(protocolo.cStat);
}

void TNFeRecepcao::TakeReceiptResult(int cStatProtocolo, const std::string& xMotivoProtocolo,
                                     const std::string& nProt) {
  cStat_ = cStatProtocolo;
  xMotivo_ = xMotivoProtocolo;
  protocolo_ = nProt;
}

std::string TNFeRecepcao::ObterMsgLog() {
  const std::string ambiente = pcn::TipoAmbienteParaTexto(TpAmb());
  const std::string uf = pcn::SiglaDoCodigoUF(cUF_);
  // The receipt form logs the batch's status with the receipt and mean time; the other logs the
  // protocol's status and key, which show zero and blank when the answer held no protocol.
  if (RespostaAssincrona())
    return FormatarLog(
        "Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\nStatus Descrição: "
        "%s \r\nUF: %s \r\nRecibo: %s \r\nRecebimento: %s \r\nTempo Médio: %s \r\n",
        {versao_, ambiente, verAplic_, std::to_string(cStat_), xMotivo_, uf, Recibo(), DataHoraLog(dhRecbto_),
         std::to_string(tMed_)});
  return FormatarLog(
      "Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\nStatus Descrição: %s "
      "\r\nUF: %s \r\ndhRecbto: %s \r\nchNFe: %s \r\n",
      {versao_, ambiente, verAplic_, std::to_string(cStatProtocolo_), xMotivoProtocolo_, uf, DataHoraLog(dhRecbto_),
       chNFe_});
}

// Besides giving the prefix, this changes the answer file's suffix for a synchronous batch:
// "pro-rec" goes with a receipt number, "pro-lot" with the batch number. An asynchronous batch
// keeps the "rec" set in Clear.
std::string TNFeRecepcao::ObterPrefixoArquivo() {
  if (RespostaAssincrona()) return Lote();
  if (!Recibo().empty()) {
    SetArqResp("pro-rec");
    return nfe::ReceiptFilePrefix(Recibo());
  }
  SetArqResp("pro-lot");
  return Lote();
}
