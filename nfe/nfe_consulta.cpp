/*
 * Asks SEFAZ for the situation of one access key and carries the answer into the matching loaded
 * document and the saved files. SetNFeChave comes first; DefinirURL then derives state and
 * environment into cabecalho_, which the SOAP header and the request read afterwards.
 * TratarResposta reads the answer: LerRetorno fills the result fields, and AtualizarNota checks
 * the protocol before it changes the document. A cancellation outranks the authorisation
 * throughout, in the protocol reported as in the status stored. Events found in the answer are cut
 * out of its raw text and can be saved one file each.
 */
#include "nfe/nfe_consulta.h"

#include "dfe/layout/access_key_parts.h"
#include "dfe/layout/layout_state_codes.h"
#include "nfe/answer_reading.h"
#include "nfe/cons_sit_nfe.h"
#include "nfe/document_list_service.h"
#include "nfe/model/nfe_event_codes.h"
#include "nfe/model/nfe_reader_fields.h"
#include "nfe/nfe_component.h"
#include "nfe/nfe_exception.h"
#include "nfe/notas_fiscais.h"
#include "nfe/saved_file_name.h"
#include "nfe/sefaz_status.h"
#include "util/files.h"
#include "util/plain_text.h"
#include "util/xml_tag.h"
#include "util/xml_text.h"

namespace {

constexpr std::string_view kEvento = "procEventoNFe";
// The digits of an event Id after its "ID": type, key and sequence.
constexpr std::size_t kDigitosIdEvento = 52;

// The name a registered event is saved under: the 52 digits of its Id (the reader's group
// is the event), or, when it has no such Id, the moment and its position in the answer.
std::string NomeDoEvento(pcn::TLeitor& evento, int posicao) {
  const std::string id = evento.rAtributo("Id", "infEvento");
  // The 52 digits are 6 of type, 44 of key and 2 of sequence. An Id that does not begin with "ID"
  // leaves the text empty, so the name falls back to moment and position.
  const std::string digitos = id.starts_with("ID") ? id.substr(2, kDigitosIdEvento) : std::string();
  return nfe::SavedFileName(digitos, kDigitosIdEvento, posicao, "-procEventoNFe.xml");
}

// The event element standing alone: its own namespace and version, the answer's version
// when it carries none.
std::string EventoIsolado(const std::string& evento, const std::string& versao, const std::string& nameSpace) {
  // Points at the closing bracket of the start tag, where the attributes are inserted. A bare
  // procEventoNFe start tag is 15 characters long, so EndOfMarkup gives 15 and fimInicio is 14. An
  // attribute already present is not added again, since a repeated one would make the XML
  // malformed.
  const std::size_t fimInicio = util::EndOfMarkup(evento, 0) - 1;  // the start tag's ">"
  const std::string_view inicio = std::string_view(evento).substr(0, fimInicio + 1);
  std::string atributos;
  if (!util::FindAttribute(inicio, "versao")) atributos += " versao=\"" + versao + "\"";
  if (!util::DeclaresDefaultNamespace(inicio)) atributos += " xmlns=\"" + nameSpace + "\"";
  return evento.substr(0, fimInicio) + atributos + evento.substr(fimInicio);
}

}  // namespace

TNFeConsulta::TNFeConsulta(TZOViNFe& AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeWebService(AOwner), notasFiscais_(ANotasFiscais) {
  // Named with its class because virtual dispatch inside a constructor does not go beyond the
  // class being built.
  TNFeConsulta::Clear();
}

// Leaves nfeChave_ and ExtrairEventos as they are, so a key set before a Clear is still the one
// queried.
void TNFeConsulta::Clear() {
  TNFeWebService::Clear();
  Identificar(pcn::TStatusZOViNFe::stNFeConsulta, pcn::TLayOut::LayNfeConsulta, "ped-sit", "sit");
  cabecalho_ = HeaderBeforeAnswer();
  protocolo_.clear();
  dhRecbto_ = {};
  retNFeDFe_.clear();
  protNFe_ = pcn::TProcNFe();
  retCancNFe_ = nfe::TRetCancNFe();
  procEventoNFe_ = nfe::TRetEventoNFeCollection();
}

// What is stored is 44 digits with a valid check digit, whatever separators came in. A refused key
// raises and leaves the previous one in place.
void TNFeConsulta::SetNFeChave(const std::string& value) {
  if (value == nfeChave_) return;
  const std::string digitos = util::SomenteDigitos(value);
  if (digitos.size() != 44 || !pcn::ChaveAcessoValida(digitos))
    throw EZOViNFeException("Chave \"" + value + "\" inválida.");
  nfeChave_ = digitos;
}

void TNFeConsulta::DefinirURL() {
  // The address follows the key, not the configured state. The environment is that of the first
  // loaded document, or the configured one when the list is empty.
  cabecalho_.cUF = pcn::CodigoUFDaChave(nfeChave_);
  cabecalho_.tpAmb =
      notasFiscais_.Count() > 0 ? notasFiscais_.Items(0).NFe.Ide.tpAmb : ConfiguracoesNFe().WebServices().Ambiente;
  LerServico(ModeloDaChave(nfeChave_), ZOViNFe().SecaoDoEstado(pcn::SiglaDoCodigoUF(cabecalho_.cUF)), cabecalho_.tpAmb,
             pcn::VersaoDFParaNumero(ConfiguracoesNFe().Geral().VersaoDF));
}

void TNFeConsulta::DefinirServicoEAction() {
  // Version 4.00 is tested first, so the Bahia names are considered just for older layouts.
  if (VersaoDF400())
    DefinirServicoEActionPadrao("NFeConsultaProtocolo4", "/nfeConsultaNF");
  else if (UsesBahia310Names(ConfiguracoesNFe().Geral().ModeloDF() == pcn::TpcnModeloDF::moNFe))
    DefinirServicoComoAcao("NfeConsulta");
  else
    DefinirServicoComoAcao("NfeConsulta2");
}

std::string TNFeConsulta::GerarCUFSoap() { return "<cUF>" + std::to_string(cabecalho_.cUF) + "</cUF>"; }

void TNFeConsulta::DefinirDadosMsg() {
  nfe::TConsSitNFe pedido;
  CopiarOpcoesGerador(pedido.Gerador.Opcoes);
  // The environment DefinirURL chose, so that the request and the address it goes to agree.
  pedido.tpAmb = cabecalho_.tpAmb;
  pedido.chNFe = nfeChave_;
  pedido.Versao = VersaoServico();
  pedido.GerarXML();
  SetDadosMsg(pedido.Gerador.ArquivoFormatoXML);
}

bool TNFeConsulta::TratarResposta() {
  nfe::TRetConsSitNFe retorno;
  retorno.Leitor.SetArquivo(ExtrairRetorno({"NfeConsultaNF2Result", "NfeConsultaNFResult", "nfeResultMsg"}));
  nfe::RequireAnswerRead(retorno.LerXml(), retorno.failure);
  // Read before the status is judged, so that after a refusal Msg() and the result fields still
  // tell what SEFAZ answered.
  LerRetorno(retorno);
  const int cStat = cabecalho_.cStat;
  if (!nfe::Processed(cStat) && !nfe::CancellationConfirmed(cStat)) return false;

  // Checked before a document or file is touched: an answer about another key must not update this
  // one.
  if (retorno.chNfe != nfeChave_)
    throw EZOViNFeException("A resposta da consulta é da chave \"" + retorno.chNfe + "\", não da chave " + nfeChave_ +
                            ".");
  const std::string eventos = TextoDosEventos();
  if (notasFiscais_.Count() > 0) {
    // When documents are loaded but none has this key, nothing is updated and the query still
    // counts as successful.
    if (NotaFiscal* nota = nfe::FindDocument(notasFiscais_, nfeChave_)) AtualizarNota(*nota, retorno, eventos);
  } else if (ExtrairEventos && ConfiguracoesNFe().Arquivos().Salvar && !eventos.empty()) {
    GravarEventos(eventos);
  }
  return true;
}

// Settles which protocol, date and message stand for the document. An answer with an
// authorisation, a correction letter and a cancellation event ends with the cancellation's nProt,
// dhRegEvento and xMotivo.
void TNFeConsulta::LerRetorno(const nfe::TRetConsSitNFe& retorno) {
  cabecalho_.Take(retorno);
  SetMsg(cabecalho_.xMotivo);

  bool cancelamento = false;
  if (retorno.retCancNFe.cStat > 0) {
    retCancNFe_ = retorno.retCancNFe;
    protocolo_ = retCancNFe_.nProt;
    dhRecbto_ = retCancNFe_.dhRecbto;
    cancelamento = true;
  }
  protNFe_.Assign(retorno.protNFe);
  if (retorno.procEventoNFe && retorno.procEventoNFe->Count() > 0) {
    procEventoNFe_ = *retorno.procEventoNFe;
    for (int i = 0; i < procEventoNFe_.Count(); ++i) {
      const nfe::TRetInfEventoCollection& respostas = procEventoNFe_[i].RetEventoNFe.retEvento;
      for (int j = 0; j < respostas.Count(); ++j) {
        const nfe::TRetInfEvento& resposta = respostas[j].RetInfEvento;
        // Other events, such as correction letters, stay in procEventoNFe_ but do not change the
        // protocol. If several cancellations are present, the last one read wins.
        if (resposta.tpEvento != pcn::TpcnTpEvento::teCancelamento &&
            resposta.tpEvento != pcn::TpcnTpEvento::teCancSubst)
          continue;
        protocolo_ = resposta.nProt;
        dhRecbto_ = resposta.dhRegEvento;
        SetMsg(resposta.xMotivo);
        cancelamento = true;
      }
    }
  }
  // The authorisation's data are used only when no cancellation was found, or they would overwrite
  // its protocol.
  if (!cancelamento && !protNFe_.nProt.empty()) {
    protocolo_ = protNFe_.nProt;
    dhRecbto_ = protNFe_.dhRecbto;
    SetMsg(protNFe_.xMotivo);
  }
}

void TNFeConsulta::AtualizarNota(NotaFiscal& nota, const nfe::TRetConsSitNFe& retorno, const std::string& eventos) {
  const TConfiguracoesNFe& conf = ConfiguracoesNFe();
  // A cancelled document keeps the answer's status: the protocol of its authorisation,
  // which the answer carries too, never makes it authorised again. A processed one takes
  // only a protocol of this very document.
  const bool cancelada = nfe::CancellationConfirmed(cabecalho_.cStat);
  const bool atualizarCancelado = conf.Geral().AtualizarXMLCancelado;
  // A processed document is updated in any case; a cancelled one needs both a protocol in the
  // answer and the AtualizarXMLCancelado setting.
  const bool atualizar = !cancelada || (!retorno.XMLprotNFe.empty() && atualizarCancelado);
  if (!cancelada)
    RequireProtocolOfTheAnswer(nota);
  else
    nfe::CheckGivenDigest(protNFe_, nota, conf.Geral().ValidarDigest);
  // Nothing of a protocol that cannot be stored reaches the document.
  std::string nfeProc;
  // Built before the document is changed: if this or a check above raises, its status and XML are
  // still the old ones.
  if (atualizar && !cancelada) {
    const std::string protocolo = util::ReplaceAll(retorno.XMLprotNFe, "'", "\"");
    nfeProc = nfe::BuildNfeProc(nota.XMLOriginal(), protocolo,
                                protNFe_.Versao.empty() ? VersaoServico() : protNFe_.Versao, *this, ZOViNFe());
  }

  pcn::TProcNFe& procNFe = nota.NFe.procNFe;
  // Set even when the rest is not updated, so a cancelled document shows its cancellation whatever
  // the settings.
  procNFe.cStat = cabecalho_.cStat;
  if (atualizar && cancelada) {
    procNFe.tpAmb = cabecalho_.tpAmb;
    procNFe.verAplic = cabecalho_.verAplic;
    procNFe.chNFe = retorno.chNfe;
    // From LerRetorno, so date and protocol are the cancellation's when the answer carried one,
    // while digVal and Versao below come from the authorisation. The old time zone text is emptied
    // because it belonged to the date being replaced.
    procNFe.dhRecbto = dhRecbto_;
    procNFe.fusoRecbto.clear();
    procNFe.nProt = protocolo_;
    procNFe.digVal = protNFe_.digVal;
    procNFe.xMotivo = cabecalho_.xMotivo;
    procNFe.Versao = protNFe_.Versao;
    nota.GerarXML();
  } else if (atualizar) {
    nfe::CopyProtocolFields(protNFe_, procNFe);
    procNFe.Versao = protNFe_.Versao;
    // Keeps the document's original text, now joined with its protocol, instead of generating the
    // XML from the fields.
    nota.SetXMLOriginal(nfeProc);
  }

  // Emptied first so that a document without events does not keep the text of the one queried
  // before it. It is built after the update because it takes the nfeProc content from the
  // document's current XML.
  retNFeDFe_.clear();
  if (!eventos.empty())
    retNFeDFe_ = std::string(util::kDeclaracaoUTF8) + "<NFeDFe><procNFe versao=\"" + cabecalho_.versao + "\">" +
                 util::ExtrairConteudoTag(nota.XMLOriginal(), "nfeProc", false, false, false) +
                 "</procNFe><procEventoNFe versao=\"" + cabecalho_.versao + "\">" + eventos +
                 "</procEventoNFe></NFeDFe>";

  // The files below are written only for a document updated just now, so a cancelled one left as
  // it was also gets no event files here.
  if (!atualizar || !conf.Arquivos().Salvar) return;
  TArquivosConfNFe& arquivos = ConfiguracoesNFe().Arquivos();
  // The folder is chosen by the issue date or by today's date, as EmissaoPathNFe says.
  const util::DateTime data = arquivos.EmissaoPathNFe ? nota.NFe.Ide.dEmi : util::Now();
  const std::string pasta = arquivos.GetPathNFe(data, nota.NFe.Emit.CNPJCPF, nota.NFe.Emit.IE, nota.NFe.Ide.modelo);
  if (!retNFeDFe_.empty()) Owner().Gravar(nfeChave_ + "-NFeDFe.xml", retNFeDFe_, pasta, true);
  nfe::SaveUpdatedDocument(nota, ZOViNFe());
  if (ExtrairEventos && !eventos.empty()) GravarEventos(eventos);
}

// Two conditions for a processed answer: the protocol must belong to this document, and its status
// must mean the same as the answer's own.
void TNFeConsulta::RequireProtocolOfTheAnswer(NotaFiscal& nota) const {
  nfe::RequireProtocolOf(protNFe_, nota);
  // 100 over 150 (or 150 over 100) both authorise it: the document keeps its protocol's code.
  if (!nfe::SameVerdict(protNFe_.cStat, cabecalho_.cStat))
    throw EZOViNFeException("Protocolo recusado para o documento " + nota.NumID() + ": situação " +
                            std::to_string(protNFe_.cStat) + " diferente da situação " +
                            std::to_string(cabecalho_.cStat) + " da resposta.");
}

std::string TNFeConsulta::TextoDosEventos() const {
  // The answer's own events: its children, from the first to the answer's end.
  const std::string& texto = RetWS();
  const auto resposta = util::FindElementAtDepth(texto, "retConsSitNFe", 0);
  if (!resposta) return {};
  const std::string_view elemento = std::string_view(texto).substr(resposta->start, resposta->end - resposta->start);
  // Depth 1 accepts only direct children of the answer, not an element of the same name nested
  // deeper.
  const auto primeiro = util::FindElementAtDepth(elemento, kEvento, 1);
  if (!primeiro) return {};
  // primeiro counts from the start of elemento, resposta from the start of the whole text, so the
  // length needs both taken off. With resposta starting at 100, its content ending at 900 and the
  // first event at 300 within it, 900 - 100 - 300 gives 500 characters.
  return std::string(elemento.substr(primeiro->start, resposta->contentEnd - resposta->start - primeiro->start));
}

void TNFeConsulta::GravarEventos(const std::string& eventos) {
  TArquivosConfNFe& arquivos = ConfiguracoesNFe().Arquivos();
  int posicao = 1;
  // Each search resumes at the end of the event just handled. posicao starts at 1 and advances
  // with each event, which keeps fallback names apart.
  for (auto achado = util::FindElementAtDepth(eventos, kEvento, 0); achado;
       achado = util::FindElementAtDepth(eventos, kEvento, 0, achado->end), ++posicao) {
    const std::string evento = eventos.substr(achado->start, achado->end - achado->start);
    // A new reader for each event, so its type, CNPJ and Id are read from this event alone.
    pcn::TLeitor leitor;
    leitor.SetGrupo(evento);
    bool ok = false;
    const pcn::TpcnTpEvento tipo = pcn::TextoParaTpEventoNFe(ok, pcn::leitura::Texto(leitor, "tpEvento"));
    const std::string pasta = arquivos.GetPathEvento(tipo, pcn::leitura::Texto(leitor, "CNPJ"));
    // Cut out of the answer, the event loses what it inherited from the enclosing element, so
    // version and namespace are put back before it is saved.
    Owner().Gravar(NomeDoEvento(leitor, posicao), EventoIsolado(evento, cabecalho_.versao, ZOViNFe().GetNameSpaceURI()),
                   pasta, true);
  }
}

// The format has eleven %s and the list eleven values, matched by position: a field added to one
// needs its counterpart in the other. The key appears twice on purpose of the layout, as
// Identificador and as Chave Acesso.
std::string TNFeConsulta::ObterMsgLog() {
  return FormatarLog(
      "Versão Layout: %s \r\nIdentificador: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s "
      "\r\nStatus Descrição: %s \r\nUF: %s \r\nChave Acesso: %s \r\nRecebimento: %s \r\nProtocolo: %s \r\nDigest "
      "Value: %s \r\n",
      {cabecalho_.versao, nfeChave_, pcn::TipoAmbienteParaTexto(cabecalho_.tpAmb), cabecalho_.verAplic,
       std::to_string(cabecalho_.cStat), cabecalho_.xMotivo, pcn::SiglaDoCodigoUF(cabecalho_.cUF), nfeChave_,
       DataHoraLog(dhRecbto_), protocolo_, protNFe_.digVal});
}
