#pragma once
// Sale rows written straight into NFCE for the sales list's tests (the search and the
// form): a day of twelve sales, and single sales with a chosen moment, status and total.
#include "app/db/db_connection.h"
#include "util/datetime.h"

namespace sales_list_test {

// Sale `id` (its number the same) emitted at `emissao` (none when empty) with `status`
// (none when null) and total `total`.
inline void InsertSale(db::Connection& connection, int id, util::DateTime emissao, const char* status, int total) {
  connection.Execute(
      "INSERT INTO nfce (cup_id, cup_pedido, cup_dta_emissao, cup_status, cup_tot_cupom) VALUES (?, ?, ?, ?, ?)",
      {id, id, emissao.IsEmpty() ? db::Value(nullptr) : db::Value(emissao),
       status ? db::Value(status) : db::Value(nullptr), total});
}

// Sales 1 to 12 on 10/03/2026, one an hour from 08:00, the odd ones authorised and the
// even ones "Emitido", each totalling ten times its number.
inline void InsertDayOfSales(db::Connection& connection) {
  for (int sale = 1; sale <= 12; ++sale) {
    InsertSale(connection, sale, util::DateTime::Encode(2026, 3, 10, 7 + sale), sale % 2 ? "Autorizado" : "Emitido",
               sale * 10);
  }
}

}  // namespace sales_list_test
