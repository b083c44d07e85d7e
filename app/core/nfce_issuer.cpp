/*
 * Stands in where NFC-e issuing is unavailable, logging each attempt as unsent.
 */
#include "app/core/nfce_issuer.h"

namespace app {

NfceOutcome NoNfceIssuer::emitir_NFCe(bool) {
  errorLog_.registrar_erro("PDV", "Falha na Imprimir NFCe", kNfceUnavailable);
  return NfceOutcome::NotSent;
}

}  // namespace app
