#include "nfe/ret_env_nfe.h"

#include "nfe/leitura_resposta.h"

namespace nfe {

bool TretEnvNFe::LerXml() {
  return LerSemExcecao([this] {
    Leitor.SetGrupo(Leitor.Arquivo());
    if (Leitor.rExtrai(1, "retEnviNFe").empty()) return false;
    versao = Leitor.rAtributo("versao");
    tpAmb = LerAmbiente(Leitor);
    verAplic = LerTexto(Leitor, "verAplic");
    cStat = LerInteiro(Leitor, "cStat");
    xMotivo = LerTexto(Leitor, "xMotivo");
    cUF = LerInteiro(Leitor, "cUF");
    infRec.nRec = LerTexto(Leitor, "nRec");
    infRec.dhRecbto = LerDataHora(Leitor, "dhRecbto");
    infRec.tMed = LerInteiro(Leitor, "tMed");
    return true;
  });
}

}  // namespace nfe
