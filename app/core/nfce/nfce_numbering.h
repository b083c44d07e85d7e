#pragma once
// The NFC-e numbers of the shop, shared by every checkout on the database: the
// configuration row's NFCE_NOTA is the next new number, and numbers given back (their
// document never reached SEFAZ) wait in NFCE_NUMERO_LIVRE. Both run inside the caller's
// transaction, which records the number on the sale row too. A reservation takes the
// configuration row first, so a concurrent checkout's reservation fails with an update
// conflict (to be run again) and no number is ever handed out twice.
#include <optional>

#include "app/db/db_connection.h"

namespace app {

// The lowest number given back in `serie`, taken off the list; else NFCE_NOTA, which
// advances by one. Throws when the configuration row is missing or its number is not a
// valid NFC-e number (the transaction is then to be rolled back).
int ReservarNumeroNFCe(db::Transaction& transaction, int serie);

// Puts `numero` of `serie` back for the next NFC-e.
void DevolverNumeroNFCe(db::Transaction& transaction, int serie, int numero);

// The next new number as the configuration row holds it; nothing without the row.
std::optional<int> ProximoNumeroNFCe(db::Connection& connection);
// Sets the next new number (the company configuration form); the row is made when missing.
void GravarProximoNumeroNFCe(db::Transaction& transaction, int numero);
// The highest number a sale of this database took for its NFC-e; 0 when none did.
int UltimoNumeroNFCeEmitido(db::Connection& connection);

}  // namespace app
