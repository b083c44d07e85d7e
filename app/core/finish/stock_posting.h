#pragma once
// Stock posting of a finished sale (processar_estoque): each item still "Pendente" moves
// its product's stock ("S" takes the quantity out, "E" puts it back; a negative quantity
// moves the other way), writes a history row unless the configuration forbids them, and
// becomes "Baixado", all the sale's items in one transaction. The stock changes in one
// statement (never read, then written back), the products in the order of their keys, so
// two checkouts posting the same products never wait on each other in opposite orders;
// a transaction that meets another checkout's change of the same product is run again as
// a whole, so no movement is lost. Running it again posts exactly what is still pending.
#include <string>
#include <vector>

#include "app/db/db_connection.h"

namespace app {

// Posts the pending items of sale `cupId` and answers how many this run posted. A failure
// is thrown and posts nothing: every item stays "Pendente" for the next run.
int processar_estoque(db::Connection& connection, int cupId, const std::string& aOperacao);

// The paid sales of operator `venId` that F2 ended ("Emitido", or "Autorizado" and
// "Denegado" once their NFC-e's answer was recorded) and that still have items waiting for
// their stock: their checkout stopped, or its posting failed, between the payments (or the
// NFC-e's answer) and the end of the posting. Oldest first.
std::vector<int> PaidSalesWithPendingStock(db::Connection& connection, int venId);

// The reverse of a sale's posting, inside the caller's transaction (the cancellation of
// its NFC-e): every item of sale `cupId` that was posted ("Baixado") moves its stock back
// with the posting's own movement, `aOperacao` being the way back ("E" returns what a sale
// took out), in product-key order, and every item of the sale becomes "Pendente", so a
// reversal never moves an item twice.
void estornar_estoque(db::Transaction& transaction, int cupId, const std::string& aOperacao, bool gravarHistorico);

}  // namespace app
