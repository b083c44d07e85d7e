/*
 * Supplies the checkout's print options and an authorised NFC-e for the layout tests; the options
 * are written onto the caller's component, so any that is not assigned here keeps the value it
 * already had.
 */
#include "nfe/danfce/tests/danfce_fixtures.h"

#include "nfe/model/tests/fixtures/nfe_writer_documents.h"

namespace nfe_test {

void ConfigurarComoCheckout(TZOViNFeDANFCeFortes& danfce) {
  danfce.ImprimeQRCodeLateral = true;
  danfce.ImprimeLogoLateral = true;
  danfce.TamanhoLogoWidth = 50;
  danfce.TamanhoLogoHeight = 50;
  danfce.FormularioContinuo = true;
  danfce.MargemSuperior = 0.8;
  danfce.MargemInferior = 0.8;
  danfce.MargemEsquerda = 0.6;
  danfce.MargemDireita = 0.51;
  danfce.MostraPreview = false;
  danfce.Sistema = "PDV Loja Teste";
}

pcn::TNFe NFCeAutorizadaDeTeste() {
  pcn::TNFe nfe = pcn::testes::NFCeCartaoAutorizada();
  nfe.infNFe.ID = "NFe" + nfe.procNFe.chNFe;
  return nfe;
}

}  // namespace nfe_test
