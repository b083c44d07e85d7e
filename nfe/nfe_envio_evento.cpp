/*
 * Sends a batch of NF-e events and brings each outcome back into the caller's event list.
 * DefinirURL picks the service from the first event, DefinirDadosMsg builds, signs and validates
 * the request, and TratarResposta matches the answer's entries to the events sent. Schemas, signed
 * texts and events are tied together by position, so the list must keep its order and size between
 * request and answer. The signed texts kept from the request are needed again to build the stored
 * form of each registered event.
 */
#include "nfe/nfe_envio_evento.h"

#include "dfe/layout/access_key_parts.h"
#include "dfe/layout/layout_state_codes.h"
#include "dfe/layout/layout_text.h"
#include "dfe/layout/signature.h"
#include "nfe/answer_reason.h"
#include "nfe/configuracoes_nfe.h"
#include "nfe/nfe_component.h"
#include "nfe/nfe_exception.h"
#include "nfe/sefaz_status.h"
#include "util/files.h"
#include "util/plain_text.h"
#include "util/xml_tag.h"
#include "util/xml_text.h"

namespace {

using pcn::TpcnTpEvento;
using pcn::TSchemaNFe;

constexpr const char* kSchemaProcEvento = "procEventoNFe";

// The event types the state's own service registers; the others go to the national one.
bool EventoDoEstado(TpcnTpEvento tipo) {
  // The default sends a type missing from this list to the national service, so a new type
  // registered by the states has to be added here.
  switch (tipo) {
    case TpcnTpEvento::teCCe:
    case TpcnTpEvento::teCancelamento:
    case TpcnTpEvento::tePedProrrog1:
    case TpcnTpEvento::tePedProrrog2:
    case TpcnTpEvento::teCanPedProrrog1:
    case TpcnTpEvento::teCanPedProrrog2:
    case TpcnTpEvento::teCancSubst: return true;
    default: return false;
  }
}

void CopiarAutor(const nfe::TDetEvento& origem, nfe::TDetEvento& destino) {
  destino.cOrgaoAutor = origem.cOrgaoAutor;
  destino.tpAutor = origem.tpAutor;
  destino.verAplic = origem.verAplic;
}

// Copies the details the event's type sends and answers the schema of those details
// (schErro for a type without one).
TSchemaNFe CopiarDetalhes(TpcnTpEvento tipo, const nfe::TDetEvento& origem, nfe::TDetEvento& destino) {
  // Fields not copied keep their defaults in the request, so a detail filled in for another type
  // does not go out. A cancellation, for example, takes nProt and xJust, and leaves a stray
  // xCorrecao behind. A new type needs its case here, or it gets schErro and its details go
  // unchecked by ValidarDetalhes.
  switch (tipo) {
    case TpcnTpEvento::teCCe:
      destino.xCorrecao = origem.xCorrecao;
      destino.SetxCondUso(origem.xCondUso());
      return TSchemaNFe::schEnvCCe;
    case TpcnTpEvento::teCancelamento:
      destino.nProt = origem.nProt;
      destino.xJust = origem.xJust;
      return TSchemaNFe::schcancNFe;
    // The first three recipient manifestations carry no detail from the caller; the fourth,
    // operation not carried out, also sends its justification.
    case TpcnTpEvento::teManifDestConfirmacao: return TSchemaNFe::schManifDestConfirmacao;
    case TpcnTpEvento::teManifDestCiencia: return TSchemaNFe::schManifDestCiencia;
    case TpcnTpEvento::teManifDestDesconhecimento: return TSchemaNFe::schManifDestDesconhecimento;
    case TpcnTpEvento::teManifDestOperNaoRealizada:
      destino.xJust = origem.xJust;
      return TSchemaNFe::schManifDestOperNaoRealizada;
    case TpcnTpEvento::teEPECNFe:
      CopiarAutor(origem, destino);
      destino.dhEmi = origem.dhEmi;
      destino.tpNF = origem.tpNF;
      destino.IE = origem.IE;
      destino.dest = origem.dest;
      destino.vNF = origem.vNF;
      destino.vICMS = origem.vICMS;
      destino.vST = origem.vST;
      return TSchemaNFe::schEnvEPEC;
    case TpcnTpEvento::tePedProrrog1:
    case TpcnTpEvento::tePedProrrog2:
      destino.nProt = origem.nProt;
      destino.itemPedido = origem.itemPedido;
      // Both requests send the same fields and differ in the schema alone, so the type is tested
      // again here.
      return tipo == TpcnTpEvento::tePedProrrog1 ? TSchemaNFe::schPedProrrog1 : TSchemaNFe::schPedProrrog2;
    case TpcnTpEvento::teCanPedProrrog1:
    case TpcnTpEvento::teCanPedProrrog2:
      destino.idPedidoCancelado = origem.idPedidoCancelado;
      destino.nProt = origem.nProt;
      return tipo == TpcnTpEvento::teCanPedProrrog1 ? TSchemaNFe::schCanPedProrrog1 : TSchemaNFe::schCanPedProrrog2;
    case TpcnTpEvento::teCancSubst:
      CopiarAutor(origem, destino);
      destino.nProt = origem.nProt;
      destino.xJust = origem.xJust;
      destino.chNFeRef = origem.chNFeRef;
      return TSchemaNFe::schCancSubst;
    case TpcnTpEvento::teComprEntregaNFe:
      CopiarAutor(origem, destino);
      destino.dhEntrega = origem.dhEntrega;
      destino.nDoc = origem.nDoc;
      destino.xNome = origem.xNome;
      destino.latGPS = origem.latGPS;
      destino.longGPS = origem.longGPS;
      destino.hashComprovante = origem.hashComprovante;
      destino.dhHashComprovante = origem.dhHashComprovante;
      return TSchemaNFe::schCompEntrega;
    case TpcnTpEvento::teCancComprEntregaNFe:
      CopiarAutor(origem, destino);
      destino.nProtEvento = origem.nProtEvento;
      return TSchemaNFe::schCancCompEntrega;
    case TpcnTpEvento::teAtorInteressadoNFe:
      CopiarAutor(origem, destino);
      destino.autXML = origem.autXML;
      destino.tpAutorizacao = origem.tpAutorizacao;
      destino.SetxCondUso(origem.xCondUso());
      return TSchemaNFe::schAtorInteressadoNFe;
    default: return TSchemaNFe::schErro;
  }
}

// The whole `tag` element of `texto`; empty when absent.
std::string Elemento(const std::string& texto, const std::string& tag) {
  return util::ExtrairConteudoTag(texto, tag, true, false, false);
}

// The evento elements of an envEvento text, in order.
std::vector<std::string> Eventos(const std::string& envEvento) {
  std::vector<std::string> eventos;
  // Each search resumes at the end of the element just found, which keeps the order of the text
  // and ends the loop when no further evento follows.
  for (auto evento = util::FindElement(envEvento, "evento"); evento;
       evento = util::FindElement(envEvento, "evento", "evento", evento->end))
    eventos.push_back(envEvento.substr(evento->start, evento->end - evento->start));
  return eventos;
}

}  // namespace

TNFeEnvEvento::TNFeEnvEvento(TZOViNFe& AOwner, nfe::TEventoNFe& AEvento) : TNFeWebService(AOwner), evento_(AEvento) {
  TNFeEnvEvento::Clear();
}

void TNFeEnvEvento::Clear() {
  TNFeWebService::Clear();
  Identificar(pcn::TStatusZOViNFe::stNFeEvento, pcn::TLayOut::LayNFeEvento, "ped-eve", "eve");
  cStat_ = 0;
  xMotivo_.clear();
  cnpj_.clear();
  // A starting value: DefinirURL replaces it with the first event's environment, and
  // TratarResposta with the one the answer gives.
  tpAmb_ = ConfiguracoesNFe().WebServices().Ambiente;
  // A new reader, so that entries of an earlier answer cannot be matched to the events of the next
  // batch.
  eventoRetorno_ = std::make_unique<nfe::TRetEventoNFe>();
}

void TNFeEnvEvento::DefinirURL() {
  const TConfiguracoesNFe& conf = ConfiguracoesNFe();
  // The first event decides service, environment and layout for the whole batch, so the list must
  // hold at least one event, and events sent together should belong to the same service.
  const nfe::TInfEvento& primeiro = evento_.Evento[0].InfEvento;
  SetLayout(pcn::TLayOut::LayNFeEvento);
  cnpj_ = primeiro.CNPJ;
  tpAmb_ = primeiro.tpAmb;
  ie_ = primeiro.detEvento.IE;
  const pcn::TpcnModeloDF modelo = ModeloDaChave(primeiro.chNFe);
  // The state comes from the key, not from the configuration: a key whose digits begin with 35
  // goes to SP. Punctuation or a prefix is dropped first, since the code is read from the leading
  // digits.
  const int codigoUF = pcn::CodigoUFDaChave(util::SomenteDigitos(primeiro.chNFe));
  std::string secaoUF = ZOViNFe().SecaoDoEstado(pcn::SiglaDoCodigoUF(codigoUF));
  // This case has to come before the next one: EPEC is not among the state's types, so it would
  // otherwise go to the national service. Here the section of the key's state is kept and the
  // layout alone changes.
  if (primeiro.tpEvento == TpcnTpEvento::teEPECNFe && conf.WebServices().UFCodigo() == 35 &&
      conf.Geral().ModeloDF() == pcn::TpcnModeloDF::moNFCe) {
    SetLayout(pcn::TLayOut::LayNFCeEPEC);
  } else if (!EventoDoEstado(primeiro.tpEvento)) {
    SetLayout(pcn::TLayOut::LayNFeEventoAN);
    secaoUF = "AN";
  }
  // Read last because the lookup depends on the layout chosen above; the same layout also names
  // the schema DefinirDadosMsg validates against.
  LerServico(modelo, secaoUF, tpAmb_, pcn::VersaoDFParaNumero(conf.Geral().VersaoDF));
}

void TNFeEnvEvento::DefinirServicoEAction() {
  if (VersaoDF400())
    DefinirServicoEActionPadrao("NFeRecepcaoEvento4", "/nfeRecepcaoEvento");
  else
    DefinirServicoComoAcao("RecepcaoEvento");
}

// Builds the request from a separate copy of the events, so the caller's list takes nothing from
// it until signing and validation have passed. A failure on the way raises and leaves that list as
// it was.
void TNFeEnvEvento::DefinirDadosMsg() {
  nfe::TEventoNFe pedido;
  pedido.idLote = idLote;
  schemas_.clear();
  for (int i = 0; i < evento_.Evento.Count(); ++i) {
    const nfe::TInfEvento& origem = evento_.Evento[i].InfEvento;
    nfe::TInfEvento& destino = pedido.Evento.New().InfEvento;
    // All events go out in the environment the address was chosen for, the first event's.
    destino.tpAmb = tpAmb_;
    destino.CNPJ = origem.CNPJ;
    destino.SetcOrgao(origem.cOrgao());
    destino.chNFe = origem.chNFe;
    destino.dhEvento = origem.dhEvento;
    destino.tpEvento = origem.tpEvento;
    destino.nSeqEvento = origem.nSeqEvento;
    destino.versaoEvento = origem.versaoEvento;
    // One schema per event, schErro included, so that position i here is event i of the list and
    // of the generated text.
    schemas_.push_back(CopiarDetalhes(origem.tpEvento, origem.detEvento, destino.detEvento));
  }
  pedido.Versao = VersaoServico();
  CopiarOpcoesGerador(pedido.Gerador.Opcoes);
  // The options belong to the generator of the whole request, so one event of this type keeps the
  // accents in every event of the batch. It must follow the copying of the configured options and
  // precede the generation.
  for (const TSchemaNFe schema : schemas_)
    if (schema == TSchemaNFe::schAtorInteressadoNFe) pedido.Gerador.Opcoes.RetirarAcentos = false;
  pedido.GerarXML();
  const std::string& gerado = pedido.Gerador.ArquivoFormatoXML;

  // Each event is signed as a document of its own; the request joins them behind the
  // head (envEvento's start tag and idLote), without the declarations the signing adds.
  eventosAssinados_.clear();
  std::string assinados;
  for (const std::string& evento : Eventos(gerado)) {
    // Emptied before each signing so that an empty text afterwards reveals a failure; otherwise
    // the previous event's signed text could pass for this one.
    SetDadosMsg("");
    AssinarDadosMsg(evento, "evento", "infEvento", "", "", "", "Falha ao assinar o Envio de Evento ");
    if (DadosMsg().empty()) Interromper("Falha ao assinar o Envio de Evento ");
    // Kept by position for MontarProcEvento, which needs the text exactly as it was signed.
    eventosAssinados_.push_back(util::RetirarDeclaracaoXML(DadosMsg(), true));
    assinados += eventosAssinados_.back();
  }
  const std::string cabecalho =
      util::RetirarDeclaracaoXML(gerado.substr(0, util::FindStartTag(gerado, "evento")), true);
  // The head holds the opening of envEvento without its end, so the closing tag is added by hand
  // after the last event.
  SetDadosMsg(cabecalho + assinados + "</envEvento>");

  // One event with a known schema is enough to go on to the schema check of the whole request.
  // With none, that check is skipped, erro stays empty and the message below says that the schema
  // was not defined. In a mixed batch the unknown type is covered by the request's schema but not
  // by a schema of its own details.
  bool algumConhecido = false;
  for (const TSchemaNFe schema : schemas_) algumConhecido = algumConhecido || schema != TSchemaNFe::schErro;
  std::string erro;
  const bool valido =
      algumConhecido &&
      Owner().SSL().Validar(DadosMsg(), ZOViNFe().GerarNomeArqSchema(Layout(), VersaoServicoNumero()), erro);
  if (!valido) {
    if (erro.empty()) erro = "Schema do Evento não foi definido";
    throw EZOViNFeException("Falha na validação da Mensagem do Evento: " + erro);
  }
  ValidarDetalhes(gerado);
  // The copy started without ids, so the ones found after generation are brought back here;
  // TratarResposta uses them in its messages and file names.
  for (int i = 0; i < evento_.Evento.Count() && i < pedido.Evento.Count(); ++i)
    evento_.Evento[i].InfEvento.id = pedido.Evento[i].InfEvento.id;
}

// Checks each event's details against the schema of its type, which the check of the whole request
// does not do. It reads the text before signing, whose events stand in the same order as schemas_.
void TNFeEnvEvento::ValidarDetalhes(const std::string& envEvento) const {
  const double versao = VersaoServicoNumero();
  const std::vector<std::string> eventos = Eventos(envEvento);
  for (std::size_t i = 0; i < eventos.size() && i < schemas_.size(); ++i) {
    if (schemas_[i] == TSchemaNFe::schErro) continue;
    // The content is wrapped in a new detEvento that states version and namespace itself, since
    // the fragment is validated as a document of its own, apart from the envEvento around it.
    const std::string detalhes =
        "<detEvento versao=\"" + VersaoServico() + "\" xmlns=\"" + ZOViNFe().GetNameSpaceURI() + "\">" +
        util::ExtrairConteudoTag(eventos[i], "detEvento", false, false, false) + "</detEvento>";
    std::string erro;
    if (!Owner().SSL().Validar(detalhes, ZOViNFe().GerarNomeArqSchemaEvento(schemas_[i], versao), erro))
      throw EZOViNFeException("Falha na validação dos dados do Evento: " + erro);
  }
}

// Works in two passes: the first matches and checks every entry, the second writes to the events.
// A refusal in the first pass therefore leaves no event half updated. True means the batch was
// processed, not that each event was registered, so the caller must still look at the cStat of
// each event.
bool TNFeEnvEvento::TratarResposta() {
  evento_.idLote = idLote;
  const std::string resposta = ExtrairRetorno({"nfeRecepcaoEventoResult", "nfeRecepcaoEventoNFResult", "nfeResultMsg"});
  // The service answers a batch with the batch's answer: any other answer (an event's own
  // retEvento) says nothing of the batch sent, so nothing is read from it.
  const std::string raiz = util::FirstStartTagName(resposta, 0, resposta.size());
  if (raiz != "retEnvEvento") {
    SetMsg("A resposta da SEFAZ traz " + raiz +
           ", não a resposta ao lote de eventos (retEnvEvento) que o serviço dá; nenhum evento do lote foi aceito");
    return false;
  }
  eventoRetorno_->Leitor.SetArquivo(resposta);
  const bool lida = eventoRetorno_->LerXml();
  // Copied before the reading is judged, so that the status read so far can be reported even when
  // the answer is refused.
  cStat_ = eventoRetorno_->cStat;
  xMotivo_ = eventoRetorno_->xMotivo;
  tpAmb_ = eventoRetorno_->tpAmb;
  SetMsg(xMotivo_);
  // An answer the reader stopped in (a field out of the schema's form) is used for nothing:
  // the entries read before the stop would stand for an answer SEFAZ did not give.
  if (!lida) {
    SetMsg("Resposta da SEFAZ ao lote de eventos ilegível: " + eventoRetorno_->failure +
           "; situação lida: " + nfe::AnswerReason(cStat_, xMotivo_));
    return false;
  }
  if (!nfe::EventBatchProcessed(cStat_)) {
    // Without a status the reason read may be empty too, so the message set above is replaced by
    // one that tells what is lacking.
    if (cStat_ == 0) SetMsg("Resposta da SEFAZ ao lote de eventos sem a situação do lote (cStat)");
    return false;
  }
  // SEFAZ answers each event once: an answer with two entries for one event cannot tell which
  // outcome holds, so none of its entries is taken. A registered event counts only once its
  // stored form (procEventoNFe) follows the layout: what is saved is what SEFAZ answered, and a
  // text the layout refuses is no proof. Both are checked before any event takes anything.
  struct Resposta {
    // Null when the answer has no entry for the event; the second pass then leaves that event
    // untouched.
    nfe::TRetInfEvento* entrada = nullptr;
    std::string procEvento;  // for a registered event
  };
  std::vector<Resposta> respostas(static_cast<std::size_t>(evento_.Evento.Count()));
  for (int i = 0; i < evento_.Evento.Count(); ++i) {
    const std::vector<int> entradas = EntradasDoEvento(evento_.Evento[i].InfEvento);
    if (entradas.size() > 1) {
      SetMsg("A resposta da SEFAZ traz mais de uma resposta para o evento " +
             util::SomenteDigitos(evento_.Evento[i].InfEvento.id) + "; nenhum evento do lote foi aceito");
      return false;
    }
    // A missing entry does not refuse the batch: of three events with two answered, those two are
    // taken and the third keeps its former result.
    if (entradas.empty()) continue;
    Resposta& resposta = respostas[static_cast<std::size_t>(i)];
    resposta.entrada = &eventoRetorno_->retEvento[entradas.front()].RetInfEvento;
    // A rejected event keeps its entry but gets no procEvento, so the second pass copies its
    // status and reason and saves nothing.
    if (!nfe::EventRegistered(resposta.entrada->cStat)) continue;
    resposta.procEvento = MontarProcEvento(static_cast<std::size_t>(i), *resposta.entrada);
    std::string erro;
    if (!ProcEventoNoLeiaute(resposta.procEvento, erro)) {
      SetMsg("Resposta da SEFAZ ao evento recusada: o evento registrado (procEventoNFe) não segue o leiaute: " +
             util::AnswerExcerpt(erro));
      return false;
    }
  }

  TArquivosConfNFe& arquivos = ConfiguracoesNFe().Arquivos();
  for (int i = 0; i < evento_.Evento.Count(); ++i) {
    const auto& [entrada, procEvento] = respostas[static_cast<std::size_t>(i)];
    if (entrada == nullptr) continue;
    nfe::TRetInfEvento& resposta = *entrada;
    nfe::TInfEventoCollectionItem& item = evento_.Evento[i];
    nfe::TRetInfEvento& doEvento = item.RetInfEvento;
    doEvento.tpAmb = resposta.tpAmb;
    doEvento.nProt = resposta.nProt;
    doEvento.dhRegEvento = resposta.dhRegEvento;
    doEvento.cStat = resposta.cStat;
    doEvento.xMotivo = resposta.xMotivo;
    // An empty text marks an event that was not registered: its outcome is already copied, and
    // there is no proof to store.
    if (procEvento.empty()) continue;

    if (arquivos.Salvar) {
      const std::string pasta =
          arquivos.GetPathEvento(item.InfEvento.tpEvento, item.InfEvento.CNPJ, item.InfEvento.detEvento.IE);
      const std::string arquivo =
          util::IncludeTrailingSlash(pasta) + util::SomenteDigitos(item.InfEvento.id) + "-procEventoNFe.xml";
      Owner().Gravar(arquivo, procEvento, {}, true);
      resposta.NomeArquivo = arquivo;
      doEvento.NomeArquivo = arquivo;
    }
    // Set whether or not files are saved. The declaration is added here because the text checked
    // against the schema was built without one.
    const std::string xml = std::string(util::kDeclaracaoUTF8) + procEvento;
    resposta.XML = xml;
    doEvento.XML = xml;
  }
  return true;
}

// Finds the positions of the answer's entries for one event: none, one, or several, which the
// caller treats as ambiguous. Key, type, sequence and environment must all agree; two correction
// letters for the same key, with sequences 1 and 2, stay apart by the sequence. The order of the
// entries does not matter, so the answer need not follow the order of the request.
std::vector<int> TNFeEnvEvento::EntradasDoEvento(const nfe::TInfEvento& evento) const {
  const nfe::TRetInfEventoCollection& respostas = eventoRetorno_->retEvento;
  // The event's key may be written with a prefix or punctuation, while the answer's is compared as
  // read, so the event's is cut to its digits.
  const std::string chave = util::SomenteDigitos(evento.chNFe);
  std::vector<int> entradas;
  for (int j = 0; j < respostas.Count(); ++j) {
    const nfe::TRetInfEvento& resposta = respostas[j].RetInfEvento;
    if (resposta.chNFe == chave && resposta.tpEvento == evento.tpEvento && resposta.nSeqEvento == evento.nSeqEvento &&
        resposta.tpAmb == evento.tpAmb)
      entradas.push_back(j);
  }
  return entradas;
}

// Joins the signed event and SEFAZ's entry for it into the form that is stored. The signed parts
// are copied as text, not generated again, because a change in infEvento or SignedInfo would no
// longer match the signature. The index is the event's position in the batch; at raises when no
// signed text is held for it.
std::string TNFeEnvEvento::MontarProcEvento(std::size_t evento, const nfe::TRetInfEvento& resposta) const {
  const std::string versao = ZOViNFe().LerVersaoDeParams(pcn::TLayOut::LayNFeEvento);
  const std::string& assinado = eventosAssinados_.at(evento);
  // The answer's entry as the reader took it: the infEvento it read the entry from.
  return "<procEventoNFe versao=\"" + versao + "\" xmlns=\"" + ZOViNFe().GetNameSpaceURI() + "\"><evento versao=\"" +
         versao + "\">" + Elemento(assinado, "infEvento") + "<Signature " +
         pcn::XmlAttribute("xmlns", pcn::kNamespaceAssinatura) + ">" + Elemento(assinado, "SignedInfo") +
         Elemento(assinado, "SignatureValue") + Elemento(assinado, "KeyInfo") +
         "</Signature></evento><retEvento versao=\"" + versao + "\">" +
         util::RetirarDeclaracaoXML(resposta.XML, false) + "</retEvento></procEventoNFe>";
}

bool TNFeEnvEvento::ProcEventoNoLeiaute(const std::string& procEvento, std::string& erro) const {
  double versao = ZOViNFe().TextoParaVersao(ZOViNFe().LerVersaoDeParams(pcn::TLayOut::LayNFeEvento));
  const std::string schema = ZOViNFe().LocalizarArquivoSchema(kSchemaProcEvento, versao);
  // Set beforehand for the case of no schema file, where the validation is skipped and this text
  // is the reason reported. It has meaning only when the result is false.
  erro = "schema " + std::string(kSchemaProcEvento) + " não encontrado";
  return !schema.empty() && Owner().SSL().Validar(procEvento, schema, erro);
}

std::string TNFeEnvEvento::ObterMsgLog() {
  const nfe::TRetEventoNFe& retorno = *eventoRetorno_;
  std::string texto = FormatarLog(
      "Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\nStatus Descrição: %s "
      "\r\n",
      {retorno.versao, pcn::TipoAmbienteParaTexto(retorno.tpAmb), retorno.verAplic, std::to_string(retorno.cStat),
       retorno.xMotivo});
  // The log shows one receipt time, that of the first entry, and omits the line when the answer
  // has no entries, as there is no first one to read.
  if (retorno.retEvento.Count() > 0)
    texto += FormatarLog("Recebimento: %s \r\n", {DataHoraLog(retorno.retEvento[0].RetInfEvento.dhRegEvento)});
  return texto;
}
