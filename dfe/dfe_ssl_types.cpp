/*
 * Gives a digest's enumeration name from a table kept in TSSLDgst's order.
 */
#include "dfe/dfe_ssl_types.h"

const char* NomeDgst(TSSLDgst digest) {
  static const char* const kNames[] = {"dgstMD2", "dgstMD4",  "dgstMD5",    "dgstRMD160",
                                       "dgstSHA", "dgstSHA1", "dgstSHA256", "dgstSHA512"};
  return kNames[digest];
}
