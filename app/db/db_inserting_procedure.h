#pragma once
// The key of the row a stored procedure of the shop database inserts. New keys otherwise
// come back from the statement itself (INSERT ... RETURNING); the shops' own procedures
// answer nothing, so the checkout calls them as they are and reads the key within the
// same transaction: the highest key above the generator's value read just before the
// call, among the rows this transaction wrote (RDB$RECORD_VERSION is the transaction that
// wrote a row's version). A row another checkout inserts meanwhile, committed or not, is
// never taken, as it would be by reading the generator after the call; the lower bound
// keeps the search, through the key's index, to the few rows inserted since, however many
// years of rows the table holds. A procedure made by the project's earlier scripts, which
// also answers the key, works alike: its answer goes unread.
#include <cstdint>
#include <string_view>

#include "app/db/db_connection.h"
#include "app/db/db_value.h"

namespace db {

// A procedure that inserts one row into `table`, its `key` the next value of `generator`.
struct InsertingProcedure {
  std::string_view name;
  std::string_view generator;
  std::string_view table;
  std::string_view key;
};

// Executes `procedure` with `args` inside `transaction` and answers the key of the row it
// inserted. Throws when it inserted none.
std::int64_t InsertThroughProcedure(Transaction& transaction, const InsertingProcedure& procedure,
                                    const Params& args = {});

}  // namespace db
