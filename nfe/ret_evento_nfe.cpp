/*
 * Turns an event text into an event, its signature and the answers given to events. LerXml opens
 * the wrapper, reads the evento if there is one, and then reads either a batch's answer or a
 * single one, filling the same header fields from both. The methods share one reader, Leitor, and
 * work on the group extracted last, so the order of the extractions is part of the logic. Answer
 * entries are appended to retEvento, which is not emptied first.
 */
#include "nfe/ret_evento_nfe.h"

#include "nfe/answer_reading.h"
#include "nfe/model/nfe_event_codes.h"
#include "nfe/model/nfe_reader_fields.h"
#include "util/currency.h"
#include "util/xml_text.h"

namespace nfe {
namespace {

using namespace pcn::leitura;
using pcn::TpcnTipoCampo;

util::Currency Valor(pcn::TLeitor& leitor, std::string_view tag) {
  return util::Currency::FromDouble(leitor.rCampoDbl(TpcnTipoCampo::tcDe2, tag));
}

pcn::TpcnTipoAmbiente Ambiente(pcn::TLeitor& leitor) { return Codigo(leitor, pcn::TextoParaTipoAmbiente, "tpAmb"); }

pcn::TpcnTpEvento TipoEvento(pcn::TLeitor& leitor) { return Codigo(leitor, pcn::TextoParaTpEventoNFe, "tpEvento"); }

}  // namespace

TRetEventoNFe::TRetEventoNFe() { Leitor.DirectChildrenOnly = true; }

bool TRetEventoNFe::LerXml() {
  return ReadWithoutRaising(failure, "retEnvEvento", [this] {
    // Opens the wrapper when there is one, so that evento and the answers stand at level 1, where
    // the steps below look for them.
    for (const char* envolve : {"procEventoNFe", "envEvento"}) ReadInside(Leitor, envolve);
    // Reading the event does not end the work, since a procEventoNFe holds an answer too. This
    // result decides the return value only when no answer is found.
    const bool leuEvento = LerEvento();
    if (!Leitor.rExtrai(1, "retEnvEvento").empty()) return LerLote();
    if (!Leitor.rExtrai(1, "retEvento").empty()) return LerRespostaAvulsa();
    return leuEvento;
  });
}

// Levels: 1 evento, 2 infEvento or Signature, 3 detEvento, 4 dest or autXML. The event's own
// fields are infEvento's children, so that the CNPJ of an EPEC recipient, inside its
// details, never stands for the author's missing CNPJ.
bool TRetEventoNFe::LerEvento() {
  if (Leitor.rExtrai(1, "evento").empty()) return false;
  const std::string infEvento = Leitor.rExtrai(2, "infEvento");
  if (!infEvento.empty()) {
    InfEvento.id = Leitor.rAtributo("Id", "infEvento");
    // The header has a reader of its own, so that Leitor keeps infEvento as its level 2 group and
    // detEvento can still be extracted from it.
    pcn::TLeitor cabecalho;
    cabecalho.DirectChildrenOnly = true;
    cabecalho.SetGrupo(infEvento);
    InfEvento.SetcOrgao(Inteiro(cabecalho, "cOrgao"));
    InfEvento.tpAmb = Ambiente(cabecalho);
    InfEvento.CNPJ = cabecalho.rCampoCNPJCPF();
    InfEvento.chNFe = Texto(cabecalho, "chNFe");
    InfEvento.dhEvento = DataHora(cabecalho, "dhEvento");
    InfEvento.tpEvento = TipoEvento(cabecalho);
    InfEvento.nSeqEvento = Inteiro(cabecalho, "nSeqEvento");
    InfEvento.versaoEvento = cabecalho.rCampoStr(TpcnTipoCampo::tcDe2, "verEvento");
    if (!Leitor.rExtrai(3, "detEvento").empty()) LerDetalhes();
  }
  // Signature stands beside infEvento at level 2, so it is extracted only after the details inside
  // infEvento have been read.
  if (!Leitor.rExtrai(2, "Signature").empty()) ReadSignature(Leitor, signature);
  return true;
}

// Needs detEvento as Leitor's current group. The fields of different kinds of event are read in
// one pass, without looking at tpEvento.
void TRetEventoNFe::LerDetalhes() {
  TDetEvento& det = InfEvento.detEvento;
  det.descEvento = Texto(Leitor, "descEvento");
  det.xCorrecao = Texto(Leitor, "xCorrecao");
  det.SetxCondUso(Texto(Leitor, "xCondUso"));
  det.nProt = Texto(Leitor, "nProt");
  det.xJust = Texto(Leitor, "xJust");
  det.cOrgaoAutor = Inteiro(Leitor, "cOrgaoAutor");
  det.tpAutor = Codigo(Leitor, pcn::TextoParaTipoAutor, "tpAutor");
  det.verAplic = Texto(Leitor, "verAplic");
  det.dhEmi = DataHora(Leitor, "dhEmi");
  det.tpNF = Codigo(Leitor, pcn::TextoParaTipoNFe, "tpNF");
  // This is detEvento's own IE. The one inside dest is not a direct child, so it is not mistaken
  // for this one and goes to det.dest below.
  det.IE = Texto(Leitor, "IE");
  det.dhEntrega = DataHora(Leitor, "dhEntrega");
  det.nDoc = Texto(Leitor, "nDoc");
  det.xNome = Texto(Leitor, "xNome");
  det.latGPS = Leitor.rCampoDbl(TpcnTipoCampo::tcDe6, "latGPS");
  det.longGPS = Leitor.rCampoDbl(TpcnTipoCampo::tcDe6, "longGPS");
  det.hashComprovante = Texto(Leitor, "hashComprovante");
  det.dhHashComprovante = DataHora(Leitor, "dhHashComprovante");
  det.nProtEvento = Texto(Leitor, "nProtEvento");
  det.tpAutorizacao = Codigo(Leitor, pcn::TextoParaAutorizacao, "tpAutorizacao");

  // From here the current group is dest. The three amounts are read from it as well, so they keep
  // their earlier values when the details have no dest.
  if (!Leitor.rExtrai(4, "dest").empty()) {
    det.dest.UF = Texto(Leitor, "UF");
    det.dest.CNPJCPF = Leitor.rCampoCNPJCPF();
    det.dest.idEstrangeiro = Texto(Leitor, "idEstrangeiro");
    det.dest.IE = Texto(Leitor, "IE");
    det.vNF = Valor(Leitor, "vNF");
    det.vICMS = Valor(Leitor, "vICMS");
    det.vST = Valor(Leitor, "vST");
  }
  // Occurrences count from 1 and the first one missing ends the loop. Each autXML is looked up at
  // level 4, beside dest and not inside it.
  for (int i = 1; !Leitor.rExtrai(4, "autXML", "", i).empty(); ++i) det.autXML.New().CNPJCPF = Leitor.rCampoCNPJCPF();
}

// The batch's answer is the current group: its own fields, then one entry per retEvento
// (level 2) with its infEvento (level 3).
bool TRetEventoNFe::LerLote() {
  versao = Leitor.rAtributo("versao");
  idLote = Leitor.rCampoInt64("idLote");
  // The header must be read before the loop: once an infEvento is extracted, cStat and xMotivo
  // would be those of one event instead of the batch's.
  LerCabecalho();
  // A retEvento without infEvento adds no entry, so the list can be shorter than the number of
  // retEvento elements.
  for (int i = 1; !Leitor.rExtrai(2, "retEvento", "", i).empty(); ++i)
    if (!Leitor.rExtrai(3, "infEvento").empty()) LerRespostaDoEvento(retEvento.New().RetInfEvento);
  return true;
}

// A single answer (retEvento, the current group) has no header of its own: it takes that of
// its infEvento, which is its one entry.
bool TRetEventoNFe::LerRespostaAvulsa() {
  versao = Leitor.rAtributo("versao");
  // The answer element was found, so the read succeeds with versao alone and no entry.
  if (Leitor.rExtrai(2, "infEvento").empty()) return true;
  LerCabecalho();
  LerRespostaDoEvento(retEvento.New().RetInfEvento);
  return true;
}

// Reads from whichever group is current: retEnvEvento for a batch, infEvento for a single answer.
void TRetEventoNFe::LerCabecalho() {
  tpAmb = Ambiente(Leitor);
  verAplic = Texto(Leitor, "verAplic");
  cOrgao = Inteiro(Leitor, "cOrgao");
  cStat = ReadStatus(Leitor, "cStat");
  xMotivo = Texto(Leitor, "xMotivo");
}

void TRetEventoNFe::LerRespostaDoEvento(TRetInfEvento& resposta) {
  resposta.XML = util::ConverterParaUTF8ComDeclaracao(Leitor.Grupo());
  resposta.Id = Leitor.rAtributo("Id", "infEvento");
  resposta.tpAmb = Ambiente(Leitor);
  resposta.verAplic = Texto(Leitor, "verAplic");
  resposta.cOrgao = Inteiro(Leitor, "cOrgao");
  resposta.cStat = ReadStatus(Leitor, "cStat");
  resposta.xMotivo = Texto(Leitor, "xMotivo");
  resposta.chNFe = ReadKey(Leitor, "chNFe");
  resposta.tpEvento = TipoEvento(Leitor);
  resposta.xEvento = Texto(Leitor, "xEvento");
  resposta.nSeqEvento = Inteiro(Leitor, "nSeqEvento");
  resposta.CNPJDest = Texto(Leitor, "CNPJDest");
  if (resposta.CNPJDest.empty()) resposta.CNPJDest = Texto(Leitor, "CPFDest");
  resposta.emailDest = Texto(Leitor, "emailDest");
  resposta.cOrgaoAutor = Inteiro(Leitor, "cOrgaoAutor");
  resposta.dhRegEvento = DataHora(Leitor, "dhRegEvento");
  resposta.nProt = Texto(Leitor, "nProt");

  // The pending keys are walked by a reader of their own, so the walk over the answer's
  // events keeps its place instead of skipping from the start for every event.
  pcn::TLeitor pendentes;
  pendentes.DirectChildrenOnly = true;
  pendentes.SetArquivo(Leitor.Grupo());
  pendentes.rExtrai(1, "infEvento");
  // With two pending keys, j = 1 and j = 2 each append one and j = 3 finds nothing and stops.
  for (int j = 1; !pendentes.rExtrai(2, "chNFePend", "", j).empty(); ++j)
    resposta.chNFePend.New().ChavePend = Texto(pendentes, "chNFePend");
}

}  // namespace nfe
