/*
 * Reads a batch submission's answer into its status and receipt fields.
 */
#include "nfe/ret_env_nfe.h"

#include "nfe/model/nfe_reader_fields.h"

namespace nfe {

bool TretEnvNFe::LerXml() {
  return ReadWithoutRaising(failure, "retEnviNFe", [this] {
    using namespace pcn::leitura;
    if (!ReadRoot("retEnviNFe")) return false;
    // Read before infRec becomes the current group, because dhRecbto is taken from the answer
    // itself.
    infRec.dhRecbto = DataHora(Leitor, "dhRecbto");
    // Levels: 1 the answer, 2 its receipt.
    if (Leitor.rExtrai(2, "infRec").empty()) return true;
    infRec.nRec = Texto(Leitor, "nRec");
    infRec.tMed = Inteiro(Leitor, "tMed");
    return true;
  });
}

}  // namespace nfe
