#pragma once
// The removal of one item from the open sale (F4): the audit row, the cancelled-item row
// that the cash-closing report lists, and the deletion of the item row, in one
// transaction, so a failure anywhere leaves the item in the sale and no record of a
// removal that did not happen.
#include "app/core/common/current_operator.h"
#include "app/db/db_connection.h"

namespace app {

// Removes item row `icuId` of the sale numbered `cupPedido`. `operador` removes it;
// `autorizador` allowed it (the operator themselves, or the supervisor who released it).
// The cancelled-item row keeps the quantity and unit price as stored (a weighed 0.755 kg
// stays 0.755) and is stamped with util::Now(). Throws when the row is gone or a
// statement fails; nothing is then written.
void RetirarItem(db::Connection& connection, int icuId, int cupPedido, const CurrentOperator& operador,
                 const CurrentOperator& autorizador);

}  // namespace app
