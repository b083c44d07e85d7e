/*
 * Reads the operation and the listed security codes from a retAdmCscNFCe answer, one list item per
 * dadosCsc group.
 */
#include "nfe/ret_adm_csc_nfce.h"

#include "nfe/model/nfe_reader_fields.h"

namespace nfe {

bool TRetAdmCSCNFCe::LerXml() {
  return ReadWithoutRaising(failure, "retAdmCscNFCe", [this] {
    using namespace pcn::leitura;
    if (!ReadRoot("retAdmCscNFCe")) return false;
    indOP = Codigo(Leitor, pcn::TextoParaIndOperacao, "indOp");
    bool achou = false;
    // Each successful extraction makes that dadosCsc the current group, which the two field reads
    // below rely on.
    for (int i = 1; !Leitor.rExtrai(2, "dadosCsc", "", i).empty(); ++i) {
      achou = true;
      TRetdadosCscCollectionItem& item = dadosCsc.New();
      item.idCsc = Inteiro(Leitor, "idCsc");
      item.codigoCsc = Texto(Leitor, "codigoCsc");
    }
    if (!achou) dadosCsc.New();
    return true;
  });
}

}  // namespace nfe
