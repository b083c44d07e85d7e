#pragma once
// What cancelling a sale from the sales list changes in the shop database. Each is one
// transaction, run again when it meets another checkout's change of the same rows (the
// stock), so a failure half way leaves the sale exactly as it was.
#include "app/db/db_connection.h"

namespace app {

// A sale without an authorised NFC-e: its status alone becomes "Cancelado"; receivables,
// stock and items stay as they are.
void CancelarVendaLocal(db::Connection& connection, int cupId);

// A sale whose NFC-e SEFAZ has cancelled: its receivables are deleted, the stock of its
// posted items goes back through the posting's reversal (an "Entrada" history row each,
// unless the configuration forbids them), its items become "Pendente" and the sale
// "Cancelado".
void EstornarVendaCancelada(db::Connection& connection, int cupId);

}  // namespace app
