/*
 * Calls a stored procedure that inserts a row and finds the new key by a search in the same
 * transaction; the names are pasted into the SQL, while the arguments are bound.
 */
#include "app/db/db_inserting_procedure.h"

#include <string>

#include "app/db/db_error.h"

namespace db {

namespace {

// "EXECUTE PROCEDURE name(?, ?)", one marker per argument.
std::string Call(std::string_view name, std::size_t arguments) {
  std::string call = "EXECUTE PROCEDURE " + std::string(name);
  for (std::size_t i = 0; i < arguments; ++i) call += i == 0 ? "(?" : ", ?";
  if (arguments > 0) call += ")";
  return call;
}

}  // namespace

std::int64_t InsertThroughProcedure(Transaction& transaction, const InsertingProcedure& procedure, const Params& args) {
  const std::string key(procedure.key);
  // A step of 0 reads the generator without advancing it. If it stands at 41, the procedure takes
  // 42, which the search above 41 finds.
  const Value lowerBound = transaction.Execute("SELECT GEN_ID(" + std::string(procedure.generator) +
                                               ", 0) AS lower_bound FROM rdb$database")(0, "LOWER_BOUND");
  transaction.Execute(Call(procedure.name, args.size()), args);
  const Value inserted =
      transaction.Execute("SELECT MAX(" + key + ") AS inserted FROM " + std::string(procedure.table) + " WHERE " + key +
                              " > ? AND rdb$record_version = CURRENT_TRANSACTION",
                          {lowerBound})(0, "INSERTED");
  // MAX over no rows still answers one row, holding null.
  if (inserted.IsNull()) {
    throw DbError(std::string(procedure.name) + " não criou nenhuma linha em " + std::string(procedure.table));
  }
  return inserted.AsInteger();
}

}  // namespace db
