// The SEFAZ operations of the NF-e component: the send of a batch with its printing, the
// events with the cancellation, and the query of a key.
#include "dfe/layout/access_key_parts.h"
#include "dfe/layout/layout_state_codes.h"
#include "dfe/layout/time_zone.h"
#include "nfe/document_list_service.h"
#include "nfe/handled_failure.h"
#include "nfe/nfe_component.h"
#include "nfe/nfe_consulta.h"
#include "nfe/nfe_envio_evento.h"
#include "nfe/nfe_recepcao.h"
#include "nfe/nfe_ret_recepcao.h"
#include "nfe/nfe_web_services.h"
#include "nfe/sefaz_status.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace {

// Both limits are also written out in the messages passed to QuantidadeAceita, so a change here
// needs the texts changed too.
constexpr int kMaximoNotas = 50;
constexpr int kMaximoEventos = 20;

}  // namespace

// The limit itself is accepted: with maximo 50, 50 items pass and 51 raise `excedido` followed by
// 51. The final return is reached when GerarException comes back because the host handled the
// failure.
bool TZOViNFe::QuantidadeAceita(int quantidade, int maximo, const std::string& nenhum, const std::string& excedido) {
  if (quantidade == 0)
    GerarException(nenhum);
  else if (quantidade > maximo)
    GerarException(excedido + std::to_string(quantidade));
  else
    return true;
  return false;
}

bool TZOViNFe::Enviar(std::int64_t ALote, bool Imprimir, bool Sincrono, bool Zipado) {
  return Enviar(std::to_string(ALote), Imprimir, Sincrono, Zipado);
}

bool TZOViNFe::Enviar(const std::string& ALote, bool Imprimir, bool Sincrono, bool Zipado) {
  // Cleared before the count is checked, so that a refused call does not leave the previous send's
  // answers or print errors to be read as its own.
  ultimoErroImpressao_.clear();
  WebServices().Enviar().Clear();
  WebServices().Retorno().Clear();
  if (!QuantidadeAceita(notasFiscais_.Count(), kMaximoNotas, "ERRO: Nenhuma NF-e adicionada ao Lote",
                        "ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: "))
    return false;
  // Signing goes before validation, so what is validated is the document with its signature.
  notasFiscais_.Assinar();
  notasFiscais_.Validar();
  const bool autorizado = WebServices().Envia(ALote, Sincrono, Zipado);
  if (autorizado && Imprimir && DANFE() != nullptr) ImprimirAutorizadas();
  return autorizado;
}

void TZOViNFe::ImprimirAutorizadas() {
  for (int i = 0; i < notasFiscais_.Count(); ++i) {
    NotaFiscal& nota = notasFiscais_.Items(i);
    // Each document is judged by its own cStat, not by the result of the batch.
    if (!nfe::Authorised(nota.cStat())) continue;
    // The try sits inside the loop so that one failed print does not stop the documents after it.
    try {
      nota.Imprimir();
    } catch (const std::exception& erro) {
      const std::string linha = "Falha ao imprimir o documento " + nota.NumID() + ": " + erro.what();
      ultimoErroImpressao_ += linha + "\r\n";
      // FazerLog needs this flag, but its value is not read: a print failure ends nothing, handled
      // or not.
      bool tratado = false;
      FazerLog("ERRO: " + linha, tratado);
    }
  }
}

bool TZOViNFe::EnviarEvento(std::int64_t idLote) {
  const int quantidade = eventoNFe_.Evento.Count();
  if (!QuantidadeAceita(quantidade, kMaximoEventos, "ERRO: Nenhum Evento adicionado ao Lote",
                        "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: "))
    return false;
  TNFeEnvEvento& envio = WebServices().EnvEvento();
  envio.idLote = idLote;
  for (int i = 0; i < quantidade; ++i) {
    // A reference into the batch: the values filled in below stay in EventoNFe() after the call,
    // also when a later event makes it return false.
    nfe::TInfEvento& evento = eventoNFe_.Evento[i].InfEvento;
    if (evento.nSeqEvento == 0) evento.nSeqEvento = 1;
    evento.tpAmb = Configuracoes().WebServices().Ambiente;
    // With no document loaded there is nothing to complete from, so key, CNPJ and protocol go out
    // as the caller gave them.
    if (notasFiscais_.Count() == 0) continue;

    const std::string chave = util::SomenteDigitos(evento.chNFe);
    // An event without a key is taken to be about the first loaded document; one with a key must
    // match a loaded document.
    NotaFiscal* nota = chave.empty() ? &notasFiscais_.Items(0) : nfe::FindDocument(notasFiscais_, chave);
    if (nota == nullptr) {
      GerarException("Não existe NFe com a chave [" + chave + "] carregada");
      return false;
    }
    if (util::Trim(evento.CNPJ).empty()) evento.CNPJ = nota->NFe.Emit.CNPJCPF;
    if (chave.empty()) evento.chNFe = nota->NumID();
    std::string& nProt = evento.detEvento.nProt;
    // Only a cancellation needs the protocol, and one the caller supplied is kept. Otherwise the
    // document's own is tried first and the query is the last resort.
    if (evento.tpEvento != pcn::TpcnTpEvento::teCancelamento || !util::Trim(nProt).empty()) continue;
    nProt = nota->NFe.procNFe.nProt;
    if (!util::Trim(nProt).empty()) continue;
    TNFeConsulta& consulta = WebServices().Consulta();
    // Relies on chNFe having been completed above when the event came without a key.
    consulta.SetNFeChave(evento.chNFe);
    if (!consulta.Executar()) {
      GerarException(consulta.Msg());
      return false;
    }
    nProt = consulta.Protocolo();
  }
  try {
    // HandledFailure means the host has already dealt with the failure, so it becomes a plain
    // false without a second report. Other exceptions pass through to the caller.
    if (envio.Executar()) return true;
  } catch (const nfe::HandledFailure&) {
    return false;
  }
  GerarException(envio.Msg());
  return false;
}

// Sends one batch of one event per document, in list order, and stops at the first failure. With
// three documents, a failed query for the second leaves the first cancelled and the third
// untouched.
bool TZOViNFe::Cancelamento(const std::string& AJustificativa, std::int64_t ALote) {
  if (notasFiscais_.Count() == 0) {
    GerarException("ERRO: Nenhuma Nota Fiscal Eletrônica Informada!");
    return false;
  }
  bool todosRegistrados = true;
  for (int i = 0; i < notasFiscais_.Count(); ++i) {
    TNFeConsulta& consulta = WebServices().Consulta();
    consulta.SetNFeChave(notasFiscais_.Items(i).NumID());
    if (!consulta.Executar()) {
      GerarException(consulta.Msg());
      return false;
    }
    // The component's own event batch is reused, so events the caller had put there are lost, and
    // afterwards it holds the last cancellation sent.
    eventoNFe_.Evento.Clear();
    nfe::TInfEvento& evento = eventoNFe_.Evento.New().InfEvento;
    evento.CNPJ = notasFiscais_.Items(i).NFe.Emit.CNPJCPF;
    evento.SetcOrgao(pcn::CodigoUFDaChave(consulta.NFeChave()));
    evento.dhEvento = EventTimeFor(consulta.NFeChave());
    evento.tpEvento = pcn::TpcnTpEvento::teCancelamento;
    evento.chNFe = consulta.NFeChave();
    // With the protocol filled in here, EnviarEvento has no need to query the key again.
    evento.detEvento.nProt = consulta.Protocolo();
    evento.detEvento.xJust = AJustificativa;
    // Empties the previous document's answer, since the handler below reads xMotivo and would
    // otherwise report an old reason.
    WebServices().EnvEvento().Clear();
    try {
      if (!EnviarEvento(ALote)) return false;
    } catch (const std::exception& erro) {
      // The answer's reason tells why SEFAZ refused; without an answer the failure's own
      // message is the only cause there is.
      const std::string& motivo = WebServices().EnvEvento().EventoRetorno().xMotivo;
      GerarException(motivo.empty() ? erro.what() : motivo);
      return false;
    }
    // An event that was not registered makes the final result false but does not stop the loop.
    todosRegistrados = todosRegistrados && nfe::EventLinked(eventoNFe_.Evento[0].RetInfEvento.cStat);
  }
  return todosRegistrados;
}

util::DateTime TZOViNFe::EventTimeFor(const std::string& chave) {
  // The state comes from the key itself, not from the settings: a key beginning with 35 is on the
  // clock of SP. Stripping to digits lets a key with a prefix or separators through.
  const std::string uf = pcn::SiglaDoCodigoUF(pcn::CodigoUFDaChave(util::SomenteDigitos(chave)));
  return pcn::HoraDoEstado(Configuracoes().WebServices().TimeZoneConf, uf, util::Now());
}

bool TZOViNFe::Consultar(const std::string& AChave, bool AExtrairEventos) {
  if (notasFiscais_.Count() == 0 && AChave.empty()) {
    GerarException("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!");
    return false;
  }
  TNFeConsulta& consulta = WebServices().Consulta();
  if (!AChave.empty()) {
    // An explicit key wins over loaded documents, and the list stays empty afterwards, also when
    // the key is refused.
    notasFiscais_.Clear();
    consulta.SetNFeChave(AChave);
    consulta.ExtrairEventos = AExtrairEventos;
    return consulta.Executar();
  }
  bool todas = true;
  for (int i = 0; i < notasFiscais_.Count(); ++i) {
    consulta.SetNFeChave(notasFiscais_.Items(i).NumID());
    // Executar stands on the left of && so that each remaining document is still queried after one
    // has failed.
    todas = consulta.Executar() && todas;
  }
  return todas;
}
