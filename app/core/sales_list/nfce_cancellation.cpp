#include "app/core/sales_list/nfce_cancellation.h"

#include <exception>
#include <stdexcept>

#include "app/core/nfce/nfce_issuer.h"
#include "app/core/sales_list/authorised_xml.h"
#include "dfe/answer_failure.h"
#include "nfe/answer_reason.h"
#include "nfe/nfe_component.h"
#include "nfe/nfe_consulta.h"
#include "nfe/nfe_envio_evento.h"
#include "nfe/nfe_web_services.h"
#include "nfe/sefaz_status.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace app {

namespace {

constexpr const char* kJustificativa = "Cancelamento de NFCE";
// The most characters of the query's failure told after the event's refusal, which may
// itself run to util::kAnswerExcerptLength: the two stay one message of sane length.
constexpr std::size_t kTrechoDaConsulta = 300;

std::string Trecho(const std::string& texto) {
  const std::string trecho = util::Utf8Left(texto, kTrechoDaConsulta);
  return trecho.size() < texto.size() ? trecho + "..." : trecho;
}

// What the query of the NFC-e of `chave` says of its cancellation in its environment
// `ambiente`: cancelled or not, and, when its answer was refused or never came, why.
struct ConsultaDoCancelamento {
  bool cancelada = false;
  std::string falha;  // why, in one line; empty when SEFAZ's answer was read
  // The failure's whole text, the transport's status and answer with it, one line already
  // (dfe::ReportOf's detail), for the error log.
  std::string registro;
};

ConsultaDoCancelamento ConsultarCancelamento(TZOViNFe& componente, const std::string& chave,
                                             pcn::TpcnTipoAmbiente ambiente) {
  const TNFeConsulta& consulta = componente.WebServices().Consulta();
  try {
    if (!componente.Consultar(chave)) return {};
  } catch (const std::exception& e) {
    const dfe::FailureReport falha = dfe::ReportOf(e);
    return {false, falha.cause.empty() ? std::string("falha sem descrição") : falha.cause,
            falha.detail.empty() ? util::OneLine(e.what()) : falha.detail};
  }
  if (consulta.TpAmb() != ambiente) {
    const std::string falha = "a resposta da consulta é do ambiente " + pcn::TipoAmbienteParaTexto(consulta.TpAmb()) +
                              ", não do ambiente " + pcn::TipoAmbienteParaTexto(ambiente) + " da NFC-e";
    return {false, falha, falha};
  }
  return {nfe::Cancelled(consulta.cStat()), {}, {}};
}

// What SEFAZ's answer to the cancellation `enviado` of the NFC-e of `chave` (in environment
// `ambiente`) says of it. It is registered only by a batch SEFAZ processed (128) holding
// the entry of exactly this event (this key, type 110111, the sequence sent and the
// document's environment; the event service matches it, and gives nothing from an answer
// it could not read whole) with the status of a cancellation registered and linked
// (nfe::EventLinked). `falha` is why the send failed, in one line (dfe::ReportOf); empty when it
// raised nothing.
NfceCancellation LerResposta(const TNFeEnvEvento& envio, const nfe::TInfEventoCollectionItem& enviado,
                             const std::string& chave, pcn::TpcnTipoAmbiente ambiente, const std::string& falha) {
  NfceCancellation resultado;
  if (envio.cStat() != 0 && !nfe::EventBatchProcessed(envio.cStat())) {
    resultado.motivo = "a SEFAZ não processou o lote de eventos: " + std::to_string(envio.cStat()) + " - " +
                       nfe::AnswerReason(envio.cStat(), envio.xMotivo());
    return resultado;
  }
  if (!falha.empty()) {
    resultado.motivo = falha;
    return resultado;
  }
  const nfe::TRetInfEvento& resposta = enviado.RetInfEvento;
  if (resposta.cStat == 0) {
    resultado.motivo = "a resposta da SEFAZ não traz o cancelamento da NFC-e " + chave + " (evento 110111, sequência " +
                       std::to_string(enviado.InfEvento.nSeqEvento) + ", ambiente " +
                       pcn::TipoAmbienteParaTexto(ambiente) + ")";
    return resultado;
  }
  if (resposta.tpAmb != ambiente) {
    resultado.motivo = "a resposta da SEFAZ ao cancelamento é do ambiente " +
                       pcn::TipoAmbienteParaTexto(resposta.tpAmb) + ", não do ambiente " +
                       pcn::TipoAmbienteParaTexto(ambiente) + " da NFC-e";
    return resultado;
  }
  if (!nfe::EventLinked(resposta.cStat)) {
    resultado.answer = CancellationAnswer::Refused;
    resultado.motivo = nfe::AnswerReason(resposta.cStat, resposta.xMotivo);
    return resultado;
  }
  resultado.answer = CancellationAnswer::Registered;
  return resultado;
}

}  // namespace

NfceCancellation CancelarNFCe(ZOViNfceIssuer& nfce, const std::string& chave, int nota, util::DateTime emissao) {
  nfce.LerConfiguracaoNFCe();
  TZOViNFe& componente = nfce.ZOViNFe1();
  TNotasFiscais& notas = componente.NotasFiscais();
  notas.Clear();
  const std::string arquivo = ArquivoNFCeAutorizada(componente, chave, emissao);
  if (!notas.LoadFromFile(arquivo, false)) throw std::runtime_error("Nenhuma NFC-e no arquivo " + arquivo);
  const pcn::TpcnTipoAmbiente ambiente = notas.Items(0).NFe.Ide.tpAmb;

  nfe::TEventoNFe& eventos = componente.EventoNFe();
  eventos.Evento.Clear();
  eventos.idLote = nota;
  nfe::TInfEventoCollectionItem& enviado = eventos.Evento.New();
  nfe::TInfEvento& evento = enviado.InfEvento;
  // The event names the sale's own key: the component refuses it when the file loaded holds
  // another document.
  evento.chNFe = chave;
  evento.dhEvento = componente.EventTimeFor(chave);
  evento.tpEvento = pcn::TpcnTpEvento::teCancelamento;
  evento.detEvento.xJust = kJustificativa;
  TNFeEnvEvento& envio = componente.WebServices().EnvEvento();
  envio.Clear();

  dfe::FailureReport falha;
  try {
    componente.EnviarEvento(nota);
  } catch (const std::exception& e) {
    falha = dfe::ReportOf(e);
  }
  NfceCancellation resultado = LerResposta(envio, enviado, chave, ambiente, falha.cause);
  if (resultado.answer == CancellationAnswer::Registered) return resultado;
  // SEFAZ may hold the NFC-e cancelled by an earlier event: its query tells. When the event
  // was refused and the query's answer was refused too, the operator is told both.
  const ConsultaDoCancelamento consulta = ConsultarCancelamento(componente, chave, ambiente);
  std::string registro = falha.detail;
  if (consulta.cancelada) {
    resultado.answer = CancellationAnswer::AlreadyCancelled;
    return resultado;
  }
  if (resultado.answer == CancellationAnswer::Refused && !consulta.falha.empty()) {
    resultado.motivo += "; a resposta da consulta da NFC-e na SEFAZ não foi aceita: " + Trecho(consulta.falha);
    registro = consulta.registro;
  }
  if (!registro.empty()) nfce.Log().anotar("PDV", resultado.motivo, {}, registro);
  return resultado;
}

}  // namespace app
