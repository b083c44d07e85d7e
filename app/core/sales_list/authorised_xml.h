#pragma once
// Where the authorised XML of a sale's NFC-e is found again for its reprint and its
// cancellation: "<key>-nfe.xml" in the folder its issue saved it to, which depends on the
// NFC-e settings (PathNFe, and the month, CNPJ and model folders they may turn on).
#include <string>

#include "util/datetime.h"

class TZOViNFe;

namespace app {

// The file of the NFC-e of access key `chave` emitted at `emissao`, looked up with the
// component's settings as they are now: in PathNFe when the settings name one (where the
// issue saves it), else in the component's document folder with the separations the
// settings ask for, for the emission's date or for today; the first that exists. When none
// does, the first place, so that reading it fails naming where it was looked for.
std::string ArquivoNFCeAutorizada(TZOViNFe& componente, const std::string& chave, util::DateTime emissao);

}  // namespace app
