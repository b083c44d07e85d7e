#pragma once
// One SQL statement prepared on an attachment and run as many times as wanted, each time
// in the transaction and with the values given: every value travels as a bound parameter,
// and the rows come back whole (blobs read as text). A run gives what a run of a freshly
// prepared statement gives. Used only inside the database layer.
#include <ibase.h>

#include <cstdlib>
#include <memory>
#include <string_view>

#include "app/db/db_result_set.h"
#include "app/db/db_value.h"

namespace db {

class PreparedStatement {
 public:
  // Prepares `sql` on attachment `*attachment` within transaction `*transaction`; throws
  // DbError. The attachment must outlive the statement.
  PreparedStatement(isc_db_handle* attachment, isc_tr_handle* transaction, unsigned short dialect,
                    std::string_view sql);
  ~PreparedStatement();
  PreparedStatement(const PreparedStatement&) = delete;
  PreparedStatement& operator=(const PreparedStatement&) = delete;

  // Runs the statement in `*transaction`, which must belong to the same attachment. The
  // cursor of a query is closed once every row is fetched, so the statement can run again;
  // a statement whose run failed is only fit to be freed (the cache drops it).
  ResultSet Run(isc_tr_handle* transaction, const Params& params);

  // Queries, data changes and procedure calls: statements that may run again as prepared.
  bool Reusable() const;
  // A query that only reads (not SELECT ... WITH LOCK).
  bool IsQuery() const;
  // CREATE, ALTER, DROP and the other metadata changes.
  bool ChangesMetadata() const;

 private:
  struct SqldaFree {
    void operator()(XSQLDA* sqlda) const { std::free(sqlda); }
  };
  using SqldaPtr = std::unique_ptr<XSQLDA, SqldaFree>;
  struct Buffers;

  void Describe();
  int ReadStatementType();
  ResultSet Fetch(const XSQLDA* in, std::vector<std::string> columns);
  void Bind(XSQLVAR& var, const Value& value, Buffers& buffers, std::size_t index);
  std::vector<Value> ReadRow();
  Value ReadValue(const XSQLVAR& var);
  ISC_QUAD WriteBlob(const std::string& text);
  std::string ReadBlob(ISC_QUAD id);

  ISC_STATUS_ARRAY status_{};
  isc_db_handle* attachment_;
  isc_tr_handle* transaction_ = nullptr;  // the one of the running Run
  unsigned short dialect_;
  isc_stmt_handle handle_ = 0;
  int type_ = 0;
  SqldaPtr in_;   // the parameters as described, copied before each run binds them
  SqldaPtr out_;  // the columns
};

}  // namespace db
