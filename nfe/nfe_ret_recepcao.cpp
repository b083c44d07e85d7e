/*
 * Polls a receipt until the batch leaves processing, then hands each protocol to its document.
 * TratarResposta returns true for "still in process", and the inherited Executar passes that up as
 * the loop's condition, while this class's Executar returns whether some document was authorised.
 * AplicarProtocolos runs once, after the loop, on the last answer read.
 */
#include "nfe/nfe_ret_recepcao.h"

#include <algorithm>

#include "dfe/layout/layout_state_codes.h"
#include "nfe/nfe_component.h"
#include "nfe/notas_fiscais.h"
#include "nfe/saved_file_name.h"
#include "nfe/sefaz_status.h"
#include "util/wait.h"

namespace {

// The shortest wait between polls, in milliseconds: a configured interval of 200 becomes 1000, and
// one of 3000 stays.
constexpr std::uint32_t kEsperaMinima = 1000;

// The fields of one protocol of the receipt's answer.
pcn::TProcNFe Recebido(const nfe::TProtDFeCollectionItem& protocolo) {
  // Moves the values from the general protocol type to the NF-e one, where some names differ:
  // chDFe becomes chNFe and cMSg becomes cMsg.
  pcn::TProcNFe recebido;
  recebido.tpAmb = protocolo.tpAmb;
  recebido.verAplic = protocolo.verAplic;
  recebido.chNFe = protocolo.chDFe;
  recebido.dhRecbto = protocolo.dhRecbto;
  recebido.fusoRecbto = protocolo.fusoRecbto;
  recebido.nProt = protocolo.nProt;
  recebido.digVal = protocolo.digVal;
  recebido.cStat = protocolo.cStat;
  recebido.xMotivo = protocolo.xMotivo;
  recebido.cMsg = protocolo.cMSg;
  recebido.xMsg = protocolo.xMsg;
  return recebido;
}

// The first key two protocols of the answer name; empty when each names its own.
std::string ChaveRepetida(const nfe::TProtDFeCollection& protocolos) {
  for (int i = 0; i < protocolos.Count(); ++i)
    for (int j = i + 1; j < protocolos.Count(); ++j)
      if (protocolos[i].chDFe == protocolos[j].chDFe) return protocolos[i].chDFe;
  return {};
}

// Whether a protocol of the answer names the key.
bool TemProtocolo(const nfe::TProtDFeCollection& protocolos, const std::string& chave) {
  for (int i = 0; i < protocolos.Count(); ++i)
    if (protocolos[i].chDFe == chave) return true;
  return false;
}

}  // namespace

TNFeRetRecepcao::TNFeRetRecepcao(TZOViNFe& AOwner, TNotasFiscais& ANotasFiscais)
    : ReceiptQueryService(AOwner, ANotasFiscais, pcn::TStatusZOViNFe::stNFeRetRecepcao) {
  TNFeRetRecepcao::Clear();
}

void TNFeRetRecepcao::Clear() {
  // The previous answer's protocols tell which documents to reset, so this loop has to run before
  // the base Clear empties that answer. Documents no longer in the list are skipped.
  const nfe::TProtDFeCollection& anteriores = NFeRetorno().ProtDFe;
  for (int i = 0; i < anteriores.Count(); ++i) {
    NotaFiscal* nota = NotaDaChave(anteriores[i].chDFe);
    if (nota == nullptr) continue;
    pcn::TProcNFe& procNFe = nota->NFe.procNFe;
    procNFe.verAplic.clear();
    procNFe.chNFe.clear();
    procNFe.dhRecbto = {};
    procNFe.fusoRecbto.clear();
    procNFe.nProt.clear();
    procNFe.digVal.clear();
    procNFe.cStat = 0;
    procNFe.xMotivo.clear();
    procNFe.cMsg = 0;
    procNFe.xMsg.clear();
  }
  ReceiptQueryService::Clear();
  protocolo_.clear();
  chaveNFe_.clear();
}

bool TNFeRetRecepcao::Executar() {
  using util::wait::Millis;
  const TWebServicesConf& webServices = ConfiguracoesNFe().WebServices();
  ZOViNFe().SetStatus(pcn::TStatusZOViNFe::stNFeRetRecepcao);
  bool resultado = false;
  try {
    // The first wait gives SEFAZ time to process the batch before it is asked at all; the waits
    // between polls are separate.
    util::wait::Sleep(Millis(webServices.AguardarConsultaRet));
    const Millis espera(std::max(kEsperaMinima, webServices.IntervaloTentativas()));
    bool emProcessamento = ReceiptQueryService::Executar();
    // The first query is not counted as a repeat, so with Tentativas at 5 there are at most six
    // queries.
    for (int repeticoes = 0; emProcessamento && repeticoes < webServices.Tentativas(); ++repeticoes) {
      util::wait::Sleep(espera);
      emProcessamento = ReceiptQueryService::Executar();
    }
    // A batch still in process after the last try fails the first test, so no document is touched.
    resultado = nfe::BatchProcessed(cStat()) && AplicarProtocolos();
  } catch (...) {
    // The component must not stay marked as busy when a query raises, so the status is restored
    // before the error goes on to the caller.
    ZOViNFe().SetStatus(pcn::TStatusZOViNFe::stIdle);
    throw;
  }
  ZOViNFe().SetStatus(pcn::TStatusZOViNFe::stIdle);
  return resultado;
}

bool TNFeRetRecepcao::TratarResposta() {
  LerResposta();
  return nfe::BatchInProcess(cStat());
}

// Ends a single query without touching the status; Executar sets stIdle once, when the polling is
// over.
void TNFeRetRecepcao::EncerrarServico() { RestaurarServico(); }

bool TNFeRetRecepcao::AplicarProtocolos() {
  const nfe::TProtDFeCollection& protocolos = NFeRetorno().ProtDFe;
  // SEFAZ gives each document of the batch one final protocol: an answer that gives a key
  // two cannot tell which is final, so none of its protocols is applied or saved.
  if (const std::string chave = ChaveRepetida(protocolos); !chave.empty()) {
    SetMsg("A resposta do recibo traz mais de um protocolo para a chave " + chave +
           "; nenhum protocolo do lote foi aceito");
    return false;
  }
  if (protocolos.Count() > 0) {
    SetxMotivo(protocolos[0].xMotivo);
    SetMsg(protocolos[0].xMotivo);
  }
  // Protocols whose key matches no document are passed over. ProtocoloRecebido counts from 1,
  // hence i + 1.
  for (int i = 0; i < protocolos.Count(); ++i)
    if (NotaFiscal* nota = NotaDaChave(protocolos[i].chDFe))
      AtualizarNota(*nota, Recebido(protocolos[i]), ProtocoloRecebido(i + 1));

  TNotasFiscais& notas = NotasFiscais();
  bool algumaAutorizada = false;
  std::string naoAutorizadas;
  // This pass goes over the documents, not the protocols, so that one the answer left out is
  // reported too. A document numbered 15 with status 204 adds "15->204-" and its message.
  for (int i = 0; i < notas.Count(); ++i) {
    const NotaFiscal& nota = notas.Items(i);
    if (nfe::Authorised(nota.cStat())) {
      algumaAutorizada = true;
    } else if (!TemProtocolo(protocolos, nota.NumID())) {
      naoAutorizadas += std::to_string(nota.NFe.Ide.nNF) + "->a resposta do recibo (" + std::to_string(cStat()) +
                        ") não traz o protocolo da NF-e " + nota.NumID() + " (protNFe ausente ou sem seus campos)\r\n";
    } else {
      naoAutorizadas +=
          std::to_string(nota.NFe.Ide.nNF) + "->" + std::to_string(nota.cStat()) + "-" + nota.Msg() + "\r\n";
    }
  }
  // Replaces the first protocol's reason set above, so Msg names each document not authorised.
  if (!naoAutorizadas.empty()) SetMsg("Nota(s) não confirmadas:\r\n" + naoAutorizadas);
  // Comes after the loop because the text for a missing protocol quotes cStat() while it is still
  // the batch's status; from here on it is the first protocol's.
  if (protocolos.Count() > 0) {
    chaveNFe_ = protocolos[0].chDFe;
    protocolo_ = protocolos[0].nProt;
    SetcStat(protocolos[0].cStat);
  }
  // One authorised document is enough for true: with three sent and one authorised, the other two
  // show up only in Msg.
  return algumaAutorizada;
}

std::string TNFeRetRecepcao::ObterPrefixoArquivo() { return nfe::ReceiptFilePrefix(Recibo()); }

std::string TNFeRetRecepcao::ObterMsgLog() {
  return FormatarLog(
      "Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nRecibo: %s \r\nStatus Código: %s \r\nStatus "
      "Descrição: %s \r\nUF: %s \r\ncMsg: %s \r\nxMsg: %s \r\n",
      {versao(), pcn::TipoAmbienteParaTexto(TpAmb()), verAplic(), Recibo(), std::to_string(cStat()), xMotivo(),
       pcn::SiglaDoCodigoUF(cUF()), std::to_string(cMsg()), xMsg()});
}
