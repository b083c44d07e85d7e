/*
 * Sets a new document's starting values and loads one from XML through a reader that is bound to
 * the document and fills it in place.
 */
#include "nfe/model/nfe_tree.h"

#include "nfe/model/nfe_reader.h"

namespace pcn {

namespace {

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

void TNFe::SetXMLString(const std::string& AValue) {
  TNFeR leitor(*this);
  // The text must be handed over before LerXml, which parses it.
  leitor.Leitor.SetArquivo(AValue);
  leitor.LerXml();
}

}  // namespace pcn
