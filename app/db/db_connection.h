#pragma once
// The checkout's access to a Firebird database through the client library (ibase.h).
// A database text without a host ("/shop/BD.FDB") opens the file with the embedded
// engine; "host:/path" or "host/port:/path" goes to a Firebird server. The connection
// always speaks character set UTF8 and the SQL dialect of the database itself (the shop
// databases are dialect 1). Every value travels as a bound parameter. A connection
// prepares each SQL text once and runs it again as prepared (see StatementCache).
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "app/db/db_result_set.h"
#include "app/db/db_value.h"

namespace db {

struct ConnectionParams {
  std::string database;
  std::string user = "SYSDBA";
  std::string password;  // empty: none sent (embedded needs none; a server may take ISC_PASSWORD)
};

class StatementCache;
class Transaction;

class Connection {
 public:
  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Creates a new, empty dialect-1 database with UTF8 as its default character set,
  // with forced (synchronous) writes off until SetForcedWrites turns them on. Fails
  // when the file exists.
  static void CreateDatabase(const ConnectionParams& params);
  // Forced writes make every commit reach the disk before it returns: on for a shop's
  // database, off for throw-away databases.
  static void SetForcedWrites(const ConnectionParams& params, bool on);

  void Open(const ConnectionParams& params);  // closes a previous attachment first
  void Close();
  bool IsOpen() const { return handle_ != 0; }
  const std::string& Database() const { return database_; }
  unsigned short Dialect() const { return dialect_; }

  // One statement on its own. A statement that writes runs in a transaction of its own,
  // committed when it succeeds and rolled back when it fails; a query runs in the
  // connection's read-only read-committed transaction, which sees what is committed when
  // the query starts, as a transaction of its own would, and needs no commit. Returns the
  // rows of a query, or the single output row of an INSERT ... RETURNING or EXECUTE
  // PROCEDURE (empty for other statements).
  ResultSet Execute(std::string_view sql, const Params& params = {});

 private:
  friend class Transaction;
  // The read-only transaction of Execute's queries, started at the first and ended at
  // Close or by a failure in it.
  unsigned int* Reading();
  void EndReading();

  unsigned int handle_ = 0;           // isc_db_handle
  unsigned int readTransaction_ = 0;  // isc_tr_handle
  unsigned short dialect_ = 3;
  std::string database_;
  std::unique_ptr<StatementCache> statements_;
};

// How a transaction reads and waits.
struct TransactionOptions {
  std::chrono::seconds lockWait{10};
  // A read that meets a row another transaction is writing waits for that transaction to end
  // (up to `lockWait`, then DbCause::Held) instead of reading the row's last committed version,
  // so what it reads is never one part of another transaction's work without the rest.
  bool waitForWriters = false;
};

// A transaction on one connection. Destroyed without Commit, it rolls back, so an
// operation that throws half way leaves nothing behind. A statement that needs what another
// transaction holds (a row it changed, a table it uses) waits up to `lockWait` (1 s to an hour)
// for it, then fails with DbCause::Held.
class Transaction {
 public:
  static constexpr std::chrono::seconds kLockWait{10};

  explicit Transaction(Connection& connection, std::chrono::seconds lockWait = kLockWait);
  Transaction(Connection& connection, const TransactionOptions& options);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  ResultSet Execute(std::string_view sql, const Params& params = {});
  void Commit();
  void Rollback();
  bool IsActive() const { return handle_ != 0; }

 private:
  Connection& connection_;
  unsigned int handle_ = 0;  // isc_tr_handle
};

}  // namespace db
