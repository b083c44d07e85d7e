#pragma once
#include <stdexcept>
#include <string>
#include <utility>

namespace db {

// What a failure of the engine's comes from, told by the error codes of its status vector
// (never by its text), for the callers that answer each cause in its own way.
enum class DbCause {
  Other,
  Held,            // it waited in vain for what another transaction holds: a table in use, a row changed
  Duplicate,       // a unique key that another row has, committed or written by a transaction still at work
  AnotherUpdater,  // another run of the checkout's updates (ApplySchemaUpdates) writes the same objects or records
  NoPrivilege,     // the account lacks a right the statement needs
  LoginRefused,    // the user name and password were not accepted
  UnknownTable,    // the statement names a table the database does not have
  // Told by our own reading of the engine's tables, not by a code: they keep pages or formats of
  // a table that does not exist, left by a change of the tables cut short; no table can be made
  // safely until a backup and restore (gbak) rebuilds them.
  SchemaDebris,
};

// A failure reported by the Firebird client or engine; the text is the engine's own
// message (every line of its status vector), or a Portuguese text for our own checks.
class DbError : public std::runtime_error {
 public:
  explicit DbError(const std::string& message, long sqlCode = 0, DbCause cause = DbCause::Other, std::string table = {})
      : std::runtime_error(message), sqlCode_(sqlCode), cause_(cause), table_(std::move(table)) {}
  long SqlCode() const { return sqlCode_; }
  DbCause Cause() const { return cause_; }
  // The table the failure names, when it is known; empty otherwise. For Held, the table another
  // transaction holds; for Duplicate, the table of the key (one of the engine's own RDB$ tables
  // for an object of that name), or the unique index when the engine names only that.
  const std::string& Table() const { return table_; }

  // The same failure, `context` in front of its message.
  DbError WithContext(const std::string& context) const { return DbError(context + what(), sqlCode_, cause_, table_); }

 private:
  long sqlCode_;
  DbCause cause_;
  std::string table_;
};

}  // namespace db
