/*
 * Reads a service-status answer in one pass over the root's fields, with the constructor's suffix
 * completing the root name, as in retConsStatServNFe.
 */
#include "nfe/ret_cons_stat_serv.h"

#include "nfe/model/nfe_reader_fields.h"

namespace nfe {

bool TRetConsStatServ::LerXml() {
  return ReadWithoutRaising(failure, "retConsStatServ" + tagGrupoMsg_, [this] {
    using namespace pcn::leitura;
    if (!ReadRoot("retConsStatServ" + tagGrupoMsg_)) return false;
    dhRecbto = DataHora(Leitor, "dhRecbto");
    tMed = Inteiro(Leitor, "tMed");
    dhRetorno = DataHora(Leitor, "dhRetorno");
    xObs = Texto(Leitor, "xObs");
    return true;
  });
}

}  // namespace nfe
