#pragma once
// The cancellation of an authorised NFC-e at SEFAZ through the NF-e component of the
// checkout's issuer (the fiscal half of cancelar_NFCe): the authorised XML loaded, one
// cancellation event of its key sent, dated on the clock of the key's state, and SEFAZ's
// answer read through the status classes. Only a registered cancellation of exactly this
// document counts; a cancellation SEFAZ registered before (its answer lost, or the sale's
// update failed afterwards) is found by a query of the key, so the sale can still be
// completed.
#include <string>

#include "util/datetime.h"

namespace app {

class ZOViNfceIssuer;

enum class CancellationAnswer {
  Registered,        // SEFAZ registered and linked this cancellation (nfe::EventLinked)
  AlreadyCancelled,  // not this event, but SEFAZ holds the NFC-e cancelled (nfe::Cancelled)
  Refused,           // SEFAZ answered the event without registering it: `motivo` is its reason
  Failed,            // no answer about the event that counts: `motivo` says why
};

struct NfceCancellation {
  CancellationAnswer answer = CancellationAnswer::Failed;
  std::string motivo;
};

// Reads the NFC-e settings, loads the NFC-e of `chave` (emitted at `emissao`) and sends its
// cancellation "Cancelamento de NFCE" as event batch `nota`. Throws when the settings or the
// XML cannot be read (nothing was sent then). An event send that brought no answer to read
// says why in one line (dfe::ReportOf); an event refused whose query of the key brought no
// answer to read says both, the query's cause in one line. The failure as it was raised, with
// the HTTP status and the escaped bytes of the answer that came, goes to the issuer's error
// log when it can be written.
NfceCancellation CancelarNFCe(ZOViNfceIssuer& nfce, const std::string& chave, int nota, util::DateTime emissao);

}  // namespace app
