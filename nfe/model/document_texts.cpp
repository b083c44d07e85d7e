/*
 * Chooses each text from the ide fields on every call and returns it by value, so the tree itself
 * keeps the real product and buyer names.
 */
#include "nfe/model/document_texts.h"

namespace pcn {

std::string ProductNameInDocument(const TNFe& nfe, const TProd& prod) {
  if (prod.nItem == 1 && nfe.Ide.modelo == 65 && nfe.Ide.tpAmb == TpcnTipoAmbiente::taHomologacao)
    return "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
  return prod.xProd;
}

std::string BuyerNameInDocument(const TNFe& nfe) {
  if (nfe.Ide.tpAmb == TpcnTipoAmbiente::taHomologacao)
    return "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
  return nfe.Dest.xNome;
}

}  // namespace pcn
