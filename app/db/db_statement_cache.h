#pragma once
// The statements prepared on one connection, kept by their SQL text, so that running the
// same text again skips the prepare. A statement whose run fails is dropped, whatever the
// failure (the next run of its text prepares it afresh); a metadata change drops them all
// before it runs, so no statement outlives the tables it was prepared against; only
// queries, data changes and procedure calls are kept, and the least recently run go once
// kMaxStatements are kept. Used only inside the database layer.
#include <ibase.h>

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "app/db/db_result_set.h"
#include "app/db/db_statement.h"
#include "app/db/db_value.h"

namespace db {

class StatementCache {
 public:
  static constexpr std::size_t kMaxStatements = 256;

  // Runs `sql` in `*transaction` of `*attachment`, prepared now or earlier.
  ResultSet Run(isc_db_handle* attachment, unsigned short dialect, isc_tr_handle* transaction, std::string_view sql,
                const Params& params);
  // Whether `sql` only reads; the statement is prepared within `*transaction` unless it
  // is kept already, and kept when it may run again.
  bool IsQuery(isc_db_handle* attachment, unsigned short dialect, isc_tr_handle* transaction, std::string_view sql);
  // Drops every statement; done before the attachment goes.
  void Clear();

  // Called before a metadata change runs, once the statements are dropped: whatever else
  // the connection holds on to the tables goes too.
  std::function<void()> beforeMetadataChange = [] {};

 private:
  using Entry = std::pair<std::string, std::unique_ptr<PreparedStatement>>;

  void Keep(std::string_view sql, std::unique_ptr<PreparedStatement> statement);
  void Drop(std::list<Entry>::iterator entry);

  std::list<Entry> statements_;                                             // the most recently run first
  std::unordered_map<std::string_view, std::list<Entry>::iterator> bySql_;  // views of the entries' texts
};

}  // namespace db
