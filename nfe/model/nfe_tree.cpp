#include "nfe/model/nfe_tree.h"

namespace pcn {

namespace {

constexpr int kCodigoPaisBrasil = 1058;
constexpr const char* kNomePaisBrasil = "BRASIL";

void PaisBrasil(TEndereco& endereco) {
  endereco.cPais = kCodigoPaisBrasil;
  endereco.xPais = kNomePaisBrasil;
}

}  // namespace

TNFe::TNFe() {
  infNFe.SetVersao(0);
  PaisBrasil(Emit.EnderEmit);
  PaisBrasil(Dest.EnderDest);
}

}  // namespace pcn
