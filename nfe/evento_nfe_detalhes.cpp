// The type-specific content of each event's detEvento.
#include "nfe/evento_nfe.h"

#include "dfe/layout/access_key_parts.h"
#include "util/plain_text.h"

namespace nfe {
namespace {

using pcn::TpcnTipoCampo;
using pcn::TpcnTpEvento;

}  // namespace

// Called by GerarEvento between descEvento and the closing of detEvento, so a branch writes only
// what follows the description. The field order inside a branch is the element order of the
// request.
void TEventoNFe::GerarDetalhes(const TInfEvento& evento) {
  const TDetEvento& det = evento.detEvento;
  switch (evento.tpEvento) {
    case TpcnTpEvento::teCCe:
      Gerador.wCampo(TpcnTipoCampo::tcStr, "HP20", "xCorrecao", 15, 1000, 1, det.xCorrecao);
      // The text comes from the record as stored; the standard conditions are put there by
      // SetxCondUso, not here.
      Gerador.wCampo(TpcnTipoCampo::tcStr, "HP20a", "xCondUso", 1, 5000, 1, det.xCondUso());
      break;
    case TpcnTpEvento::teCancelamento:
      Gerador.wCampo(TpcnTipoCampo::tcStr, "HP20", "nProt", 15, 15, 1, det.nProt);
      Gerador.wCampo(TpcnTipoCampo::tcStr, "HP21", "xJust", 15, 255, 1, det.xJust);
      break;
    // Of the four manifestations this one carries a justification; the other three reach the
    // default branch and send descEvento alone.
    case TpcnTpEvento::teManifDestOperNaoRealizada:
      Gerador.wCampo(TpcnTipoCampo::tcStr, "HP21", "xJust", 15, 255, 1, det.xJust);
      break;
    case TpcnTpEvento::teEPECNFe: GerarEPEC(evento); break;
    case TpcnTpEvento::tePedProrrog1:
    case TpcnTpEvento::tePedProrrog2: GerarProrrogacao(det); break;
    case TpcnTpEvento::teCanPedProrrog1:
    case TpcnTpEvento::teCanPedProrrog2:
      // The 54 characters equal the length of an Id built by GerarEvento: "ID", six digits of
      // code, 44 of key and two of sequence.
      Gerador.wCampo(TpcnTipoCampo::tcStr, "P19", "idPedidoCancelado", 54, 54, 1, det.idPedidoCancelado);
      Gerador.wCampo(TpcnTipoCampo::tcStr, "P20", "nProt", 15, 15, 1, det.nProt);
      break;
    case TpcnTpEvento::teCancSubst:
      Gerador.wCampo(TpcnTipoCampo::tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, det.cOrgaoAutor);
      // The author type is the constant 1 here and det.tpAutor is not read. This branch also uses
      // other field IDs than GerarAutorDoEvento, which is why it writes the three author fields
      // itself.
      Gerador.wCampo(TpcnTipoCampo::tcInt, "HP21", "tpAutor", 1, 1, 1, 1);
      Gerador.wCampo(TpcnTipoCampo::tcStr, "HP22", "verAplic", 1, 20, 1, det.verAplic);
      Gerador.wCampo(TpcnTipoCampo::tcStr, "HP23", "nProt", 15, 15, 1, det.nProt);
      Gerador.wCampo(TpcnTipoCampo::tcStr, "HP30", "xJust", 15, 255, 1, det.xJust);
      Gerador.wCampo(TpcnTipoCampo::tcStr, "HP31", "chNFeRef", 44, 44, 1, det.chNFeRef, "Chave do DFe");
      // The field above limits the length to 44; this adds the check of the content, so 44
      // characters with a wrong check digit still raise an alert.
      if (!ChaveValida(det.chNFeRef))
        Gerador.wAlerta("HP31", "chNFeRef", "Chave do DFe", "Chave de NFe Refenciada inválida");
      break;
    case TpcnTpEvento::teComprEntregaNFe: GerarComprovanteEntrega(det); break;
    case TpcnTpEvento::teCancComprEntregaNFe:
      GerarAutorDoEvento(det);
      Gerador.wCampo(TpcnTipoCampo::tcStr, "P23", "nProtEvento", 15, 15, 1, det.nProtEvento);
      break;
    case TpcnTpEvento::teAtorInteressadoNFe: GerarAtorInteressado(det); break;
    // Types without details of their own are no error: their detEvento closes right after
    // descEvento.
    default: break;
  }
}

// Shared opening of the EPEC, delivery receipt, receipt cancellation and interested-actor details.
// It takes IDs P20 to P22, so the fields that follow it start at P23 or later.
void TEventoNFe::GerarAutorDoEvento(const TDetEvento& det) {
  Gerador.wCampo(TpcnTipoCampo::tcInt, "P20", "cOrgaoAutor", 1, 2, 1, det.cOrgaoAutor);
  Gerador.wCampo(TpcnTipoCampo::tcStr, "P21", "tpAutor", 1, 1, 1, pcn::TipoAutorParaTexto(det.tpAutor));
  Gerador.wCampo(TpcnTipoCampo::tcStr, "P22", "verAplic", 1, 20, 1, det.verAplic);
}

// The key's model decides the layout. Model 55 has the recipient group in every case, with the
// totals inside it; for other models the group is optional and the totals stand after it.
void TEventoNFe::GerarEPEC(const TInfEvento& evento) {
  const TDetEvento& det = evento.detEvento;
  GerarAutorDoEvento(det);
  // The offset follows the state in det.cOrgaoAutor, not the event's cOrgao, so that field must be
  // set before generating.
  Gerador.wCampo(TpcnTipoCampo::tcStr, "P23", "dhEmi", 1, 50, 1, DataHoraComFuso(det.dhEmi, det.cOrgaoAutor));
  Gerador.wCampo(TpcnTipoCampo::tcStr, "P24", "tpNF", 1, 1, 1, pcn::TipoNFeParaTexto(det.tpNF));
  Gerador.wCampo(TpcnTipoCampo::tcStr, "P25", "IE", 2, 14, 1, det.IE);

  const TDestinatario& dest = det.dest;
  // Stripping the separators first keeps the model at its expected place in the key, even when the
  // key was given with punctuation.
  if (pcn::ModeloDaChave(util::SomenteDigitos(evento.chNFe)) == "55") {
    Gerador.wGrupo("dest");
    GerarDestinatarioEPEC(dest);
    // This is the recipient's registration, left out when empty; the IE written above as P25 comes
    // from det.IE instead.
    if (!dest.IE.empty()) Gerador.wCampo(TpcnTipoCampo::tcStr, "P31", "IE", 2, 14, 1, dest.IE);
    Gerador.wCampo(TpcnTipoCampo::tcDe2, "P32", "vNF", 1, 15, 1, det.vNF, "Valor Total do DF-e");
    Gerador.wCampo(TpcnTipoCampo::tcDe2, "P33", "vICMS", 1, 15, 1, det.vICMS, "Valor do ICMS");
    Gerador.wCampo(TpcnTipoCampo::tcDe2, "P34", "vST", 1, 15, 1, det.vST, "Valor TOTAL Icms substituição Tributária");
    Gerador.wGrupo("/dest");
    // Leaves before the second layout, which would otherwise write vNF and vICMS again outside the
    // group.
    return;
  }
  // A state alone is not enough: UF "SP" with neither a document nor a foreign id writes no dest
  // group, and the totals follow directly.
  if (!dest.UF.empty() && (!dest.CNPJCPF.empty() || !dest.idEstrangeiro.empty())) {
    Gerador.wGrupo("dest");
    GerarDestinatarioEPEC(dest);
    Gerador.wGrupo("/dest");
  }
  // In this layout vST is not written, whatever det.vST holds.
  Gerador.wCampo(TpcnTipoCampo::tcDe2, "P32", "vNF", 1, 15, 1, det.vNF, "Valor Total do DF-e");
  Gerador.wCampo(TpcnTipoCampo::tcDe2, "P33", "vICMS", 1, 15, 1, det.vICMS, "Valor do ICMS");
}

// UF, then the foreign id for a recipient abroad, else its CPF or CNPJ.
void TEventoNFe::GerarDestinatarioEPEC(const TDestinatario& dest) {
  Gerador.wCampo(TpcnTipoCampo::tcStr, "P27", "UF", 2, 2, 1, dest.UF);
  // UF "EX" selects the foreign id even when it is empty, so a CNPJCPF filled in for such a
  // recipient is not written. A filled foreign id wins over CNPJCPF in the same way.
  if (!dest.idEstrangeiro.empty() || dest.UF == "EX")
    Gerador.wCampo(TpcnTipoCampo::tcStr, "P30", "idEstrangeiro", 5, 20, 1, dest.idEstrangeiro);
  else
    GerarCPFouCNPJ({"P29", "P28"}, util::SomenteDigitos(dest.CNPJCPF));
}

// The protocol comes first, then one itemPedido group for each item in list order; an empty list
// leaves the protocol alone.
void TEventoNFe::GerarProrrogacao(const TDetEvento& det) {
  Gerador.wCampo(TpcnTipoCampo::tcStr, "P19", "nProt", 15, 15, 1, det.nProt);
  for (int i = 0; i < det.itemPedido.Count(); ++i) {
    const TitemPedidoCollectionItem& item = det.itemPedido[i];
    // The item number is an attribute, and as plain digits it needs no escaping.
    Gerador.wGrupo("itemPedido numItem=\"" + std::to_string(item.numItem) + "\"");
    Gerador.wCampo(TpcnTipoCampo::tcDe2, "P22", "qtdeItem", 1, 15, 1, item.qtdeItem, "***");
    Gerador.wGrupo("/itemPedido");
  }
}

void TEventoNFe::GerarComprovanteEntrega(const TDetEvento& det) {
  GerarAutorDoEvento(det);
  // Both times of the receipt use the state of cOrgaoAutor, but each offset is worked out for its
  // own moment, so the two may differ.
  Gerador.wCampo(TpcnTipoCampo::tcStr, "P30", "dhEntrega", 25, 25, 1, DataHoraComFuso(det.dhEntrega, det.cOrgaoAutor),
                 "Data de emissão");
  Gerador.wCampo(TpcnTipoCampo::tcStr, "P31", "nDoc", 2, 20, 1, det.nDoc);
  Gerador.wCampo(TpcnTipoCampo::tcStr, "P32", "xNome", 2, 60, 1, det.xNome);
  Gerador.wCampo(TpcnTipoCampo::tcDe6, "P33", "latGPS", 1, 10, 0, det.latGPS);
  Gerador.wCampo(TpcnTipoCampo::tcDe6, "P34", "longGPS", 1, 11, 0, det.longGPS);
  Gerador.wCampo(TpcnTipoCampo::tcStr, "P35", "hashComprovante", 28, 28, 1, det.hashComprovante);
  Gerador.wCampo(TpcnTipoCampo::tcStr, "P36", "dhHashComprovante", 25, 25, 1,
                 DataHoraComFuso(det.dhHashComprovante, det.cOrgaoAutor));
}

void TEventoNFe::GerarAtorInteressado(const TDetEvento& det) {
  GerarAutorDoEvento(det);
  // One autXML group per party; with an empty list the authorisation fields follow the author
  // fields directly.
  for (int i = 0; i < det.autXML.Count(); ++i) {
    Gerador.wGrupo("autXML");
    Gerador.wCampoCNPJCPF("P24", "P25", det.autXML[i].CNPJCPF, true, true);
    Gerador.wGrupo("/autXML");
  }
  Gerador.wCampo(TpcnTipoCampo::tcStr, "P26", "tpAutorizacao", 1, 1, 1, pcn::AutorizacaoParaTexto(det.tpAutorizacao));
  // The conditions are the fixed text and go out only with taPermite. The record's own xCondUso,
  // used by the correction letter, is not consulted here.
  if (det.tpAutorizacao == pcn::TAutorizacao::taPermite)
    Gerador.wCampo(TpcnTipoCampo::tcStr, "P27", "xCondUso", 1, 255, 1, std::string(kCondicaoUsoAtorInteressado));
}

}  // namespace nfe
