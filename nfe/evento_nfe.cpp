/*
 * Builds the envEvento request for a batch of fiscal events and chooses its file name. GerarXML
 * writes the batch header and passes the events one by one to GerarEvento, which computes the Id
 * and then writes the author, key, time, per-type details and, when one is prepared, the
 * signature. The methods share Gerador: its text grows in call order, so that order is the element
 * order of the request. Bad data adds an alert while writing goes on, and the alert list decides
 * the result.
 */
#include "nfe/evento_nfe.h"

#include "dfe/layout/access_key_parts.h"
#include "dfe/layout/field_checks.h"
#include "dfe/layout/layout_state_codes.h"
#include "dfe/layout/layout_text.h"
#include "dfe/layout/time_zone.h"
#include "nfe/evento_exception.h"
#include "nfe/request_writing.h"
#include "util/plain_text.h"

namespace nfe {
namespace {

using pcn::TpcnTipoCampo;
using pcn::TpcnTpEvento;

// Length of an event Id: "ID", the six-digit code, the 44-digit key and two of sequence.
constexpr std::size_t kTamanhoId = 54;

// GerarAutor exempts these four types from its CPF cut, because the series in the key tells about
// the issuer and not about the recipient who signs a manifestation.
bool Manifestacao(TpcnTpEvento tipo) {
  return tipo == TpcnTpEvento::teManifDestConfirmacao || tipo == TpcnTpEvento::teManifDestCiencia ||
         tipo == TpcnTpEvento::teManifDestDesconhecimento || tipo == TpcnTpEvento::teManifDestOperNaoRealizada;
}

}  // namespace

bool TEventoNFe::GerarXML() {
  Gerador.ArquivoFormatoXML.clear();
  Gerador.wGrupo(RootWithNamespace("envEvento", Versao));
  Gerador.wCampo(TpcnTipoCampo::tcInt64, "HP03", "idLote", 1, 15, 1, idLote, "Numero do Lote");
  // An alert does not end the loop, so one call gathers the problems of the whole batch.
  for (int i = 0; i < Evento.Count(); ++i) GerarEvento(Evento[i]);
  Gerador.wGrupo("/envEvento");
  return Gerador.ListaDeAlertas.empty();
}

// The item is not const because its Id is stored in it and its signature generates text into its
// own Gerador.
void TEventoNFe::GerarEvento(TInfEventoCollectionItem& item) {
  TInfEvento& evento = item.InfEvento;
  // Separators are stripped from the key here only for the Id. Code 110111 with sequence 1 gives
  // "ID" + 110111 + key + 01, that is 2 + 6 + 44 + 2 = 54 characters.
  evento.id = "ID" + evento.TipoEvento() + util::SomenteDigitos(evento.chNFe) + AtLeastDigits(evento.nSeqEvento, 2);

  Gerador.wGrupo(RootWithNamespace("evento", Versao));
  Gerador.wGrupo("infEvento " + pcn::XmlAttribute("Id", evento.id));
  // A key with 43 digits gives an Id of 53 characters and raises this alert; the event is still
  // written.
  if (evento.id.size() < kTamanhoId) Gerador.wAlerta("HP07", "ID", "", "ID de Evento inválido");

  // Read once, because the same body is written as cOrgao and also selects the time offset of
  // dhEvento.
  const int cOrgao = evento.cOrgao();
  Gerador.wCampo(TpcnTipoCampo::tcInt, "HP08", "cOrgao", 1, 2, 1, cOrgao);
  Gerador.wCampo(TpcnTipoCampo::tcStr, "HP09", "tpAmb", 1, 1, 1, pcn::TipoAmbienteParaTexto(evento.tpAmb),
                 "Identificação do Ambiente");
  GerarAutor(evento);
  // The key goes out as the caller gave it, so one with separators can build a full-length Id and
  // still be caught by ChaveValida.
  Gerador.wCampo(TpcnTipoCampo::tcStr, "HP12", "chNFe", 44, 44, 1, evento.chNFe, "Chave do DFe");
  if (!ChaveValida(evento.chNFe)) Gerador.wAlerta("HP12", "chNFe", "Chave do DFe", "Chave de NFe inválida");
  Gerador.wCampo(TpcnTipoCampo::tcStr, "HP13", "dhEvento", 1, 50, 1, DataHoraComFuso(evento.dhEvento, cOrgao));
  Gerador.wCampo(TpcnTipoCampo::tcInt, "HP14", "tpEvento", 6, 6, 1, evento.TipoEvento());
  Gerador.wCampo(TpcnTipoCampo::tcInt, "HP15", "nSeqEvento", 1, 2, 1, evento.nSeqEvento);
  Gerador.wCampo(TpcnTipoCampo::tcStr, "HP16", "verEvento", 1, 4, 1, Versao);

  Gerador.wGrupo("detEvento " + pcn::XmlAttribute("versao", Versao));
  Gerador.wCampo(TpcnTipoCampo::tcStr, "HP19", "descEvento", 4, 60, 1, evento.DescEvento());
  GerarDetalhes(evento);
  Gerador.wGrupo("/detEvento");
  Gerador.wGrupo("/infEvento");

  if (!item.signature.URI.empty()) {
    // The signature writes through a Gerador of its own, so the indentation choice has to be
    // copied before it generates its text.
    item.signature.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
    item.signature.GerarXML();
    Gerador.wTexto(item.signature.Gerador.ArquivoFormatoXML);
  }
  Gerador.wGrupo("/evento");
}

// The author is the document given, else the issuer written in the key. A 14-digit author
// of a key whose series belongs to issuers without a CNPJ (910 to 969) is a CPF held in
// the last 11 digits, except in the recipient's manifestations, whose author is the
// recipient.
void TEventoNFe::GerarAutor(const TInfEvento& evento) {
  std::string autor = util::SomenteDigitos(evento.CNPJ);
  if (autor.empty()) autor = pcn::CNPJCPFDaChave(evento.chNFe);
  const long long serie = pcn::SerieDaChave(evento.chNFe);
  // With series 920, the author 00012345678909 becomes 12345678909, and its 11 digits make
  // GerarCPFouCNPJ write a CPF; uncut, the 14 digits would go out as a CNPJ.
  if (autor.size() == 14 && serie >= 910 && serie <= 969 && !Manifestacao(evento.tpEvento)) autor = autor.substr(3);
  GerarCPFouCNPJ({"HP11", "HP10"}, autor);
}

void TEventoNFe::GerarCPFouCNPJ(const IdsDocumento& ids, const std::string& digitos) {
  // The length alone selects the element, so callers must pass digits without punctuation.
  if (digitos.size() == 11) {
    Gerador.wCampo(TpcnTipoCampo::tcStr, ids.cpf, "CPF", 11, 11, 1, digitos, "CPF");
    if (!pcn::CPFValido(digitos)) Gerador.wAlerta(ids.cpf, "CPF", "CPF", pcn::kConteudoInvalido);
  } else if (digitos.size() == 14) {
    Gerador.wCampo(TpcnTipoCampo::tcStr, ids.cnpj, "CNPJ", 14, 14, 1, digitos, "CNPJ(MF)");
    if (!pcn::CNPJValido(digitos)) Gerador.wAlerta(ids.cnpj, "CNPJ", "CNPJ(MF)", pcn::kConteudoInvalido);
  }
}

bool TEventoNFe::ChaveValida(const std::string& chave) {
  // The order matters: the full key check runs only on text already known to be numeric.
  return pcn::TextoNumerico(chave) && pcn::ChaveAcessoValida(chave);
}

// The date part has 19 characters and an offset such as -03:00 has 6, which gives the 25 that the
// delivery receipt fields demand.
std::string TEventoNFe::DataHoraComFuso(util::DateTime dataHora, int codigoUF) {
  return pcn::FormatarDataHoraISO(dataHora) + pcn::ObterFusoHorario(pcn::SiglaDoCodigoUF(codigoUF), dataHora);
}

std::string TEventoNFe::ObterNomeArquivo(pcn::TpcnTpEvento tpEvento) const {
  // A lambda, so that Evento[0] is touched only by the names built from a key. Those need at least
  // one event, while a batch name such as 7-cce.xml for idLote 7 does not.
  const auto chaveDoPrimeiro = [this] { return util::SomenteDigitos(Evento[0].InfEvento.chNFe); };
  switch (tpEvento) {
    case TpcnTpEvento::teCCe: return std::to_string(idLote) + "-cce.xml";
    case TpcnTpEvento::teCancelamento:
    case TpcnTpEvento::teCancSubst: return std::to_string(idLote) + "-can-eve.xml";
    case TpcnTpEvento::teManifDestConfirmacao:
    case TpcnTpEvento::teManifDestCiencia:
    case TpcnTpEvento::teManifDestDesconhecimento:
    case TpcnTpEvento::teManifDestOperNaoRealizada: return std::to_string(idLote) + "-man-des.xml";
    case TpcnTpEvento::teEPECNFe: return chaveDoPrimeiro() + "-ped-epec.xml";
    case TpcnTpEvento::tePedProrrog1:
    case TpcnTpEvento::tePedProrrog2: return chaveDoPrimeiro() + "-ped-prorr.xml";
    case TpcnTpEvento::teCanPedProrrog1:
    case TpcnTpEvento::teCanPedProrrog2: return chaveDoPrimeiro() + "-can-prorr.xml";
    // A new event type needs its own case above before a file name can be asked for it.
    default: throw EventoException("Obter nome do arquivo de Evento não Implementado!");
  }
}

}  // namespace nfe
