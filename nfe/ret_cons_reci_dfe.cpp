#include "nfe/ret_cons_reci_dfe.h"

#include "nfe/leitura_resposta.h"

namespace nfe {
namespace {

constexpr int kLoteProcessado = 104;

}  // namespace

bool TRetConsReciDFe::LerXML() {
  return LerSemExcecao([this] {
    Leitor.SetGrupo(Leitor.Arquivo());
    if (Leitor.rExtrai(1, "retConsReci" + tagGrupoMsg_).empty()) return false;
    versao = Leitor.rAtributo("versao");
    tpAmb = LerAmbiente(Leitor);
    verAplic = LerTexto(Leitor, "verAplic");
    nRec = LerTexto(Leitor, "nRec");
    cStat = LerInteiro(Leitor, "cStat");
    xMotivo = LerTexto(Leitor, "xMotivo");
    cUF = LerInteiro(Leitor, "cUF");
    cMsg = LerInteiro(Leitor, "cMsg");
    xMsg = LerTexto(Leitor, "xMsg");
    if (cStat != kLoteProcessado) return true;
    for (int i = 1;; ++i) {
      const std::string protocolo = ExtrairItem(Leitor, 1, "prot" + tagGrupoMsg_, i);
      if (protocolo.empty()) break;
      TProtDFeCollectionItem& item = ProtDFe.New();
      item.XMLprotDFe = protocolo;
      if (!Leitor.rExtrai(2, "infProt").empty()) LerProtocolo(item);
    }
    return true;
  });
}

void TRetConsReciDFe::LerProtocolo(TProtDFeCollectionItem& protocolo) {
  protocolo.Id = Leitor.rAtributo("Id", "infProt");
  protocolo.tpAmb = LerAmbiente(Leitor);
  protocolo.verAplic = LerTexto(Leitor, "verAplic");
  protocolo.chDFe = LerTexto(Leitor, "ch" + tagGrupoMsg_);
  protocolo.dhRecbto = LerDataHora(Leitor, "dhRecbto");
  protocolo.nProt = LerTexto(Leitor, "nProt");
  protocolo.digVal = LerTexto(Leitor, "digVal");
  protocolo.cStat = LerInteiro(Leitor, "cStat");
  protocolo.xMotivo = LerTexto(Leitor, "xMotivo");
  protocolo.cMSg = LerInteiro(Leitor, "cMsg");
  protocolo.xMsg = LerTexto(Leitor, "xMsg");
}

}  // namespace nfe
