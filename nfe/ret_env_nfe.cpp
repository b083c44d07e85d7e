#include "nfe/ret_env_nfe.h"

#include "nfe/model/nfe_reader_fields.h"

namespace nfe {

bool TretEnvNFe::LerXml() {
  return ReadWithoutRaising(failure, "retEnviNFe", [this] {
    using namespace pcn::leitura;
    if (!ReadRoot("retEnviNFe")) return false;
    infRec.nRec = Texto(Leitor, "nRec");
    infRec.dhRecbto = DataHora(Leitor, "dhRecbto");
    infRec.tMed = Inteiro(Leitor, "tMed");
    return true;
  });
}

}  // namespace nfe
