#pragma once
// The DANFCe set up the way the checkout sets it and a document to print, for the tests and
// the benchmark.
#include "nfe/danfce/danfce_fortes.h"
#include "nfe/model/nfe_tree.h"

namespace nfe_test {

// Settings of the checkout: lateral QR code and logo (50 x 50), continuous roll 302 px
// wide, margins 0.8/0.8/0.6/0.51 mm, no preview.
void ConfigurarComoCheckout(TZOViNFeDANFCeFortes& danfce);

// The authorised homologation NFC-e paid by card (buyer's CPF, texts with accents and
// quotes), with its key set as the Id.
pcn::TNFe NFCeAutorizadaDeTeste();

}  // namespace nfe_test
