/*
 * Attaches to a Firebird database through its C client library and runs SQL on it.
 * Connection::Execute sends a query through one long-lived read transaction and gives any other
 * statement a short Transaction of its own; callers whose statements must stand or fall together
 * make a Transaction themselves. Both ways run through the connection's one StatementCache, so a
 * Transaction must end before its Connection closes.
 */
#include "app/db/db_connection.h"

#include <ibase.h>

#include <algorithm>
#include <memory>
#include <type_traits>

#include "app/db/db_error.h"
#include "app/db/db_statement_cache.h"
#include "app/db/db_status.h"
#include "util/files.h"

namespace db {

// The header keeps handles as plain unsigned int and does without ibase.h, so a platform where
// they differ must stop the build here.
static_assert(std::is_same_v<isc_db_handle, unsigned int>, "Firebird handles are 32-bit integers on this platform");

namespace {

// A database parameter block: a version byte, then for each setting its tag, a one-byte length and
// the value.
class Dpb {
 public:
  Dpb() { bytes_.push_back(isc_dpb_version1); }
  void Text(char tag, const std::string& value) {
    bytes_.push_back(tag);
    bytes_.push_back(static_cast<char>(value.size()));
    bytes_ += value;
  }
  void Integer(char tag, int value) {
    bytes_.push_back(tag);
    bytes_.push_back(4);
    // Lowest byte first, whatever the machine's own order: 1 goes out as 1, 0, 0, 0.
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
  const char* Data() const { return bytes_.data(); }
  short Size() const { return static_cast<short>(bytes_.size()); }

 private:
  std::string bytes_;
};

Dpb MakeDpb(const ConnectionParams& params) {
  // Dpb::Text has one byte for the length, so 256 bytes of text would be announced as 0.
  if (params.user.size() > 255 || params.password.size() > 255) throw DbError("Usuário ou senha longos demais");
  Dpb dpb;
  if (!params.user.empty()) dpb.Text(isc_dpb_user_name, params.user);
  if (!params.password.empty()) dpb.Text(isc_dpb_password, params.password);
  dpb.Text(isc_dpb_lc_ctype, "UTF8");
  return dpb;
}

}  // namespace

Connection::Connection() : statements_(std::make_unique<StatementCache>()) {
  // The tables the queries read stay in use while their transaction lives.
  statements_->beforeMetadataChange = [this] { EndReading(); };
}

Connection::~Connection() { Close(); }

void Connection::CreateDatabase(const ConnectionParams& params) {
  if (util::FileExists(params.database)) throw DbError("O banco de dados " + params.database + " já existe");
  Dpb dpb = MakeDpb(params);
  dpb.Integer(isc_dpb_sql_dialect, 1);
  dpb.Integer(isc_dpb_force_write, 0);
  dpb.Text(isc_dpb_set_db_charset, "UTF8");
  ISC_STATUS_ARRAY status{};
  isc_db_handle handle = 0;
  isc_create_database(status, 0, params.database.c_str(), &handle, dpb.Size(), dpb.Data(), 0);
  CheckStatus(status);
  isc_detach_database(status, &handle);
  CheckStatus(status);
}

// The engine keeps this setting in the database itself, so attaching with it and detaching is
// enough.
void Connection::SetForcedWrites(const ConnectionParams& params, bool on) {
  Dpb dpb = MakeDpb(params);
  dpb.Integer(isc_dpb_force_write, on ? 1 : 0);
  ISC_STATUS_ARRAY status{};
  isc_db_handle handle = 0;
  isc_attach_database(status, 0, params.database.c_str(), &handle, dpb.Size(), dpb.Data());
  CheckStatus(status);
  isc_detach_database(status, &handle);
  CheckStatus(status);
}

void Connection::Open(const ConnectionParams& params) {
  Close();
  const Dpb dpb = MakeDpb(params);
  ISC_STATUS_ARRAY status{};
  isc_db_handle handle = 0;
  isc_attach_database(status, 0, params.database.c_str(), &handle, dpb.Size(), dpb.Data());
  CheckStatus(status);
  const char item = isc_info_db_sql_dialect;
  char buffer[16];
  isc_database_info(status, &handle, 1, &item, sizeof buffer, buffer);
  // Firebird's mark of an error is a 1 followed by a nonzero code. The detach gets a vector of its
  // own so that the first error survives for CheckStatus.
  if (status[0] == 1 && status[1]) {
    ISC_STATUS_ARRAY ignored;
    isc_detach_database(ignored, &handle);
    CheckStatus(status);
  }
  dialect_ = 3;
  // The answer is the item, a two-byte length and the value, low byte first: item, 1, 0, 1 means
  // dialect 1. Any other item leaves 3.
  if (buffer[0] == isc_info_db_sql_dialect) {
    const short length = static_cast<short>(isc_vax_integer(buffer + 1, 2));
    dialect_ = static_cast<unsigned short>(isc_vax_integer(buffer + 3, length));
  }
  // Stored only now, so a failed Open leaves the connection closed.
  handle_ = handle;
  database_ = params.database;
}

void Connection::Close() {
  if (!handle_) return;
  // Firebird refuses to detach while a transaction is active, and the cached statements belong to
  // this attachment, so both go first.
  EndReading();
  statements_->Clear();
  ISC_STATUS_ARRAY status;
  isc_detach_database(status, &handle_);
  handle_ = 0;
  database_.clear();
}

isc_tr_handle* Connection::Reading() {
  if (!handle_) throw DbError("Banco de dados não conectado");
  if (readTransaction_) return &readTransaction_;
  // Read-only and read committed, so the engine counts it committed from its start: it
  // holds back no garbage collection however long it stays open.
  static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                             isc_tpb_nowait};
  ISC_STATUS_ARRAY status{};
  isc_start_transaction(status, &readTransaction_, 1, &handle_, static_cast<unsigned short>(sizeof tpb), tpb);
  CheckStatus(status);
  return &readTransaction_;
}

void Connection::EndReading() {
  if (!readTransaction_) return;
  ISC_STATUS_ARRAY status{};
  // A read-only transaction has nothing to lose by a rollback. Its status is ignored because
  // Execute calls this while another exception is on its way.
  isc_rollback_transaction(status, &readTransaction_);
  readTransaction_ = 0;
}

ResultSet Connection::Execute(std::string_view sql, const Params& params) {
  isc_tr_handle* reading = Reading();
  try {
    if (statements_->IsQuery(&handle_, dialect_, reading, sql))
      return statements_->Run(&handle_, dialect_, reading, sql, params);
  } catch (...) {
    // Whatever failed, the next query starts from a new transaction.
    EndReading();
    throw;
  }
  // A throw before Commit rolls back in the destructor. The rows are held in memory, so they
  // outlive the transaction.
  Transaction transaction(*this);
  ResultSet result = transaction.Execute(sql, params);
  transaction.Commit();
  return result;
}

Transaction::Transaction(Connection& connection, std::chrono::seconds lockWait)
    : Transaction(connection, TransactionOptions{lockWait, false}) {}

Transaction::Transaction(Connection& connection, const TransactionOptions& options) : connection_(connection) {
  if (!connection_.IsOpen()) throw DbError("Banco de dados não conectado");
  // The wait travels as two bytes, low first: 3600 is 0x0E10, sent as 0x10, 0x0E. Zero or less
  // becomes 1 second.
  const auto seconds = std::clamp<std::chrono::seconds::rep>(options.lockWait.count(), 1, 3600);
  const char tpb[] = {isc_tpb_version3,
                      isc_tpb_write,
                      isc_tpb_read_committed,
                      static_cast<char>(options.waitForWriters ? isc_tpb_no_rec_version : isc_tpb_rec_version),
                      isc_tpb_wait,
                      isc_tpb_lock_timeout,
                      2,
                      static_cast<char>(seconds & 0xFF),
                      static_cast<char>(seconds >> 8)};
  ISC_STATUS_ARRAY status{};
  isc_start_transaction(status, &handle_, 1, &connection_.handle_, static_cast<unsigned short>(sizeof tpb), tpb);
  CheckStatus(status);
}

Transaction::~Transaction() {
  // A successful Commit or Rollback has zeroed the handle; after a failed commit it is still set,
  // and the work is rolled back here.
  if (!handle_) return;
  ISC_STATUS_ARRAY status;
  isc_rollback_transaction(status, &handle_);
}

ResultSet Transaction::Execute(std::string_view sql, const Params& params) {
  if (!handle_) throw DbError("Transação encerrada");
  return connection_.statements_->Run(&connection_.handle_, connection_.dialect_, &handle_, sql, params);
}

void Transaction::Commit() {
  if (!handle_) throw DbError("Transação encerrada");
  ISC_STATUS_ARRAY status{};
  isc_commit_transaction(status, &handle_);
  CheckStatus(status);
}

void Transaction::Rollback() {
  if (!handle_) return;
  ISC_STATUS_ARRAY status{};
  isc_rollback_transaction(status, &handle_);
  CheckStatus(status);
}

}  // namespace db
