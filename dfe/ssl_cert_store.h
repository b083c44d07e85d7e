#pragma once
// A folder standing for a certificate store. Its entries can be used without a password,
// as in a system store: "*.pfx" files with an empty password, or "*.pem" files holding
// the certificate (first), its private key and any chain certificates. Entries are
// written readable by their owner only.

#include "dfe/dfe_ssl_types.h"
#include "dfe/ssl_pfx.h"

#include <string>
#include <vector>

namespace dfe {

// /etc/zovi-dfe/certstore/<StoreName>/ for the local machine; for every other location
// $XDG_DATA_HOME (or ~/.local/share) + /zovi-dfe/certstore/<StoreName>/.
std::string PastaStorePadrao(TSSLStoreLocation location, const std::string& storeName);

// Every readable entry of the folder, in file-name order (unreadable files are skipped).
std::vector<CertificadoComChave> LerPastaStore(const std::string& pasta);

// Converts a user's PFX into a store entry "<serial>.pem" (mode 0600); returns the serial.
std::string ImportarPFXParaStore(const std::string& dadosPFX, const std::string& senha, const std::string& pasta);

// True when the certificate's serial text equals `numeroSerie`, also when one of the two
// carries the leading "00" of a serial whose high bit is set and the other does not.
bool NumeroSerieConfere(const std::string& serialCertificado, const std::string& numeroSerie);

}  // namespace dfe
