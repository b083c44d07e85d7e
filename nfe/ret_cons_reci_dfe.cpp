/*
 * Reads a batch's receipt answer: the status fields first, then each protocol into its own list
 * item. The suffix given to the constructor completes the tag names, so "NFe" leads to
 * retConsReciNFe, protNFe and chNFe.
 */
#include "nfe/ret_cons_reci_dfe.h"

#include "dfe/layout/time_zone.h"
#include "nfe/model/nfe_reader_fields.h"
#include "nfe/sefaz_status.h"

namespace nfe {
bool TRetConsReciDFe::LerXML() {
  return ReadWithoutRaising(failure, "retConsReci" + tagGrupoMsg_, [this] {
    using namespace pcn::leitura;
    if (!ReadRoot("retConsReci" + tagGrupoMsg_)) return false;
    nRec = Texto(Leitor, "nRec");
    cMsg = Inteiro(Leitor, "cMsg");
    xMsg = Texto(Leitor, "xMsg");
    // A batch not yet processed is still a successful read; it just adds no protocols.
    if (!BatchProcessed(cStat)) return true;
    // Levels: 1 the answer, 2 each protocol, 3 its infProt.
    for (int i = 1;; ++i) {
      const std::string protocolo = Leitor.rExtrai(2, "prot" + tagGrupoMsg_, "", i);
      if (protocolo.empty()) break;
      const bool comInfProt = !Leitor.rExtrai(3, "infProt").empty();
      // The check comes before New, so a protocol that makes it raise adds no item.
      if (comInfProt) CheckProtocolFields(Leitor, "ch" + tagGrupoMsg_);
      TProtDFeCollectionItem& item = ProtDFe.New();
      // The element's text is kept even when infProt is absent, so the item then holds only its
      // XML.
      item.XMLprotDFe = protocolo;
      if (comInfProt) LerProtocolo(item);
    }
    return true;
  });
}

void TRetConsReciDFe::LerProtocolo(TProtDFeCollectionItem& protocolo) {
  using namespace pcn::leitura;
  protocolo.Id = Leitor.rAtributo("Id", "infProt");
  protocolo.tpAmb = Codigo(Leitor, pcn::TextoParaTipoAmbiente, "tpAmb");
  protocolo.verAplic = Texto(Leitor, "verAplic");
  protocolo.chDFe = ReadKey(Leitor, "ch" + tagGrupoMsg_);
  protocolo.dhRecbto = DataHora(Leitor, "dhRecbto");
  // The same field is read again as text because the offset is kept apart from the date.
  protocolo.fusoRecbto = pcn::FusoDoTexto(Texto(Leitor, "dhRecbto"));
  protocolo.nProt = Texto(Leitor, "nProt");
  protocolo.digVal = Texto(Leitor, "digVal");
  protocolo.cStat = ReadStatus(Leitor, "cStat");
  protocolo.xMotivo = Texto(Leitor, "xMotivo");
  protocolo.cMSg = Inteiro(Leitor, "cMsg");
  protocolo.xMsg = Texto(Leitor, "xMsg");
}

}  // namespace nfe
