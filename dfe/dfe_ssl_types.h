#pragma once
// Enumerations of the security facade: digests, certificate store location and type,
// and the output forms of a hash (the library selections and the TLS version are in
// dfe_ssl_fwd.h, shared with the settings tree).

#include "dfe/dfe_ssl_fwd.h"

enum TSSLDgst { dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512 };
enum TSSLStoreLocation { slMemory, slLocalMachine, slCurrentUser, slActiveDirectory, slSmartCard };
enum TSSLTipoCertificado { tpcDesconhecido, tpcA1, tpcA3 };
enum TSSLHashOutput { outHexa, outBase64, outBinary };

// The enumeration name of a digest, as the messages show it ("dgstSHA256").
const char* NomeDgst(TSSLDgst digest);
