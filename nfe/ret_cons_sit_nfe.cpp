/*
 * Reads the status of one document together with its protocol, cancellation record and registered
 * events. LerXml takes the root's fields first, and the status then decides whether the protocol
 * and the cancellation are looked at; the events are read for every status. Each part is extracted
 * anew from level 2, so the parts don't depend on where the previous one left the reader.
 */
#include "nfe/ret_cons_sit_nfe.h"

#include "nfe/model/nfe_reader.h"
#include "nfe/model/nfe_reader_fields.h"
#include "nfe/sefaz_status.h"
#include "util/errors.h"

namespace nfe {

bool TRetConsSitNFe::LerXml() {
  return ReadWithoutRaising(failure, "retConsSitNFe", [this] {
    using namespace pcn::leitura;
    if (!ReadRoot("retConsSitNFe")) return false;
    nRec = Texto(Leitor, "nRec");
    dhRecbto = DataHora(Leitor, "dhRecbto");
    chNfe = ReadKey(Leitor, "chNFe");
    // A batch's answer read as this one gives its receipt in its infRec.
    if (nRec.empty() && !Leitor.rExtrai(2, "infRec").empty()) nRec = Texto(Leitor, "nRec");
    // Levels: 1 the answer, 2 its protocol, cancellation or events, 3 the protocol's infProt.
    // The answer gives a document one protocol: with two it cannot tell which holds.
    if (!Leitor.rExtrai(2, "protNFe", "", 2).empty())
      throw util::ConvertError("a resposta traz mais de um protocolo (protNFe) para a NF-e");
    // The search for a second protNFe moved the reader, so the first one is selected again here.
    if (CarriesProtocol(cStat) && !Leitor.rExtrai(2, "protNFe").empty()) {
      // The whole element is saved now because extracting infProt replaces the current group.
      const std::string elemento = Leitor.Grupo();
      if (!Leitor.rExtrai(3, "infProt").empty()) {
        CheckProtocolFields(Leitor, "chNFe");
        pcn::LerProtocoloNFe(Leitor, protNFe);
      }
      XMLprotNFe = elemento;
    }
    // Clears the status left by an earlier read, so a nonzero value means this answer brought a
    // cancellation record.
    retCancNFe.cStat = 0;
    if (Cancelled(cStat)) LerCancelamento();
    LerEventos();
    return true;
  });
}

void TRetConsSitNFe::LerCancelamento() {
  using namespace pcn::leitura;
  if (Leitor.rExtrai(2, "retCancNFe").empty() || Leitor.rExtrai(3, "infCanc").empty()) return;
  retCancNFe.tpAmb = Codigo(Leitor, pcn::TextoParaTipoAmbiente, "tpAmb");
  retCancNFe.verAplic = Texto(Leitor, "verAplic");
  retCancNFe.cStat = ReadStatus(Leitor, "cStat");
  retCancNFe.xMotivo = Texto(Leitor, "xMotivo");
  retCancNFe.cUF = Inteiro(Leitor, "cUF");
  retCancNFe.chNFE = ReadKey(Leitor, "chNFe");
  retCancNFe.dhRecbto = DataHora(Leitor, "dhRecbto");
  retCancNFe.nProt = Texto(Leitor, "nProt");
}

void TRetConsSitNFe::LerEventos() {
  // Starting a new list keeps the events of an earlier read from piling up.
  procEventoNFe.emplace();
  for (int i = 1;; ++i) {
    const std::string evento = Leitor.rExtrai(2, "procEventoNFe", "", i);
    if (evento.empty()) break;
    TRetEventoNFe& leitor = procEventoNFe->New().RetEventoNFe;
    leitor.Leitor.SetArquivo(evento);
    leitor.XML = evento;
    // The nested reader reports failure by its result; raising turns that into a failure of the
    // whole answer, with the event's position in the text, such as "procEventoNFe 2: ...".
    if (!leitor.LerXml()) throw util::ConvertError("procEventoNFe " + std::to_string(i) + ": " + leitor.failure);
  }
}

}  // namespace nfe
