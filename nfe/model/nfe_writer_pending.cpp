// Groups of the document whose writers do not exist yet: the product-specific groups, the
// item taxes other than ICMS, and the groups that follow the items. Each writes nothing
// until its own writer replaces it here.
#include "nfe/model/nfe_writer.h"

namespace pcn {

void TNFeW::GerarDI(int) {}
void TNFeW::GerarDetExport(int) {}
void TNFeW::GerarRastro(int) {}
void TNFeW::GerarVeicProd(int) {}
void TNFeW::GerarMed(int) {}
void TNFeW::GerarArma(int) {}
void TNFeW::GerarComb(int) {}
void TNFeW::GerarIPI(int) {}
void TNFeW::GerarII(int) {}
void TNFeW::GerarISSQN(int) {}
void TNFeW::GerarPIS(int) {}
void TNFeW::GerarPISST(int) {}
void TNFeW::GerarCOFINS(int) {}
void TNFeW::GerarCOFINSST(int) {}
void TNFeW::GerarICMSUFDest(int) {}
void TNFeW::GerarImpostoDevol(int) {}
void TNFeW::GerarObsItem(int) {}
void TNFeW::GerarTotal() {}
void TNFeW::GerarTransp() {}
void TNFeW::GerarCobr() {}
void TNFeW::GerarPag() {}
void TNFeW::GerarInfIntermed() {}
void TNFeW::GerarInfAdic() {}
void TNFeW::GerarExporta() {}
void TNFeW::GerarCompra() {}
void TNFeW::GerarCana() {}
void TNFeW::GerarInfRespTec() {}

}  // namespace pcn
