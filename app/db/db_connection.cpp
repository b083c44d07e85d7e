#include "app/db/db_connection.h"

#include <ibase.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>

#include "app/db/db_error.h"
#include "util/files.h"

namespace db {

static_assert(std::is_same_v<isc_db_handle, unsigned int>, "Firebird handles are 32-bit integers on this platform");

namespace {

// Days from the Firebird date origin (1858-11-17) to the DateTime origin (1899-12-30).
constexpr int kDateOffset = 15018;
constexpr double kTimeUnitsPerDay = 86400.0 * ISC_TIME_SECONDS_PRECISION;
constexpr std::size_t kMaxTextParam = 32765;

void Check(const ISC_STATUS* status) {
  if (status[0] != 1 || status[1] == 0) return;
  std::string message;
  const ISC_STATUS* cursor = status;
  char buffer[1024];
  while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) {
    if (!message.empty()) message += "; ";
    message += buffer;
  }
  throw DbError(message, isc_sqlcode(status));
}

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
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
  const char* Data() const { return bytes_.data(); }
  short Size() const { return static_cast<short>(bytes_.size()); }

 private:
  std::string bytes_;
};

Dpb MakeDpb(const ConnectionParams& params) {
  if (params.user.size() > 255 || params.password.size() > 255) throw DbError("Usuário ou senha longos demais");
  Dpb dpb;
  if (!params.user.empty()) dpb.Text(isc_dpb_user_name, params.user);
  if (!params.password.empty()) dpb.Text(isc_dpb_password, params.password);
  dpb.Text(isc_dpb_lc_ctype, "UTF8");
  return dpb;
}

util::DateTime FromTimestamp(ISC_DATE date, ISC_TIME time) {
  return util::DateTime(static_cast<double>(date - kDateOffset) + time / kTimeUnitsPerDay);
}

ISC_TIMESTAMP ToTimestamp(util::DateTime value) {
  const double whole = std::floor(value.Value());
  auto units = static_cast<long long>(std::llround((value.Value() - whole) * kTimeUnitsPerDay));
  long long day = static_cast<long long>(whole);
  if (units >= static_cast<long long>(kTimeUnitsPerDay)) {
    units -= static_cast<long long>(kTimeUnitsPerDay);
    ++day;
  }
  ISC_TIMESTAMP ts;
  ts.timestamp_date = static_cast<ISC_DATE>(day + kDateOffset);
  ts.timestamp_time = static_cast<ISC_TIME>(units);
  return ts;
}

struct SqldaDeleter {
  void operator()(XSQLDA* p) const { std::free(p); }
};
using SqldaPtr = std::unique_ptr<XSQLDA, SqldaDeleter>;

SqldaPtr NewSqlda(short count) {
  const short n = count < 1 ? 1 : count;
  auto* p = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
  if (!p) throw std::bad_alloc();
  p->version = SQLDA_VERSION1;
  p->sqln = n;
  return SqldaPtr(p);
}

// Buffers behind the variables of one XSQLDA.
struct Buffers {
  std::vector<std::unique_ptr<char[]>> data;
  std::vector<short> indicators;
  explicit Buffers(std::size_t count) : indicators(count, 0) {}
  char* Allocate(std::size_t size) {
    data.push_back(std::make_unique<char[]>(size < 8 ? 8 : size));
    return data.back().get();
  }
};

class Statement {
 public:
  Statement(isc_db_handle* db, isc_tr_handle* tr, unsigned short dialect) : db_(db), tr_(tr), dialect_(dialect) {
    isc_dsql_allocate_statement(status_, db_, &handle_);
    Check(status_);
  }
  ~Statement() {
    if (handle_) isc_dsql_free_statement(status_, &handle_, DSQL_drop);
  }

  ResultSet Run(std::string_view sql, const Params& params) {
    Prepare(sql);
    SqldaPtr in = NewSqlda(0);
    isc_dsql_describe_bind(status_, &handle_, dialect_, in.get());
    Check(status_);
    if (in->sqld > in->sqln) {
      in = NewSqlda(in->sqld);
      isc_dsql_describe_bind(status_, &handle_, dialect_, in.get());
      Check(status_);
    }
    if (static_cast<std::size_t>(in->sqld) != params.size()) {
      throw DbError("O comando espera " + std::to_string(in->sqld) + " parâmetro(s) e recebeu " +
                    std::to_string(params.size()));
    }
    Buffers inBuffers(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) Bind(in->sqlvar[i], params[i], inBuffers, i);

    Buffers outBuffers(static_cast<std::size_t>(out_->sqld));
    std::vector<std::string> columns;
    for (short i = 0; i < out_->sqld; ++i) {
      XSQLVAR& var = out_->sqlvar[i];
      columns.emplace_back(var.aliasname, static_cast<std::size_t>(var.aliasname_length));
      const std::size_t size = static_cast<std::size_t>(var.sqllen) + ((var.sqltype & ~1) == SQL_VARYING ? 2 : 0);
      var.sqldata = outBuffers.Allocate(size);
      var.sqlind = &outBuffers.indicators[static_cast<std::size_t>(i)];
    }
    ResultSet result(std::move(columns));
    XSQLDA* inArg = params.empty() ? nullptr : in.get();
    const int type = StatementType();
    if (type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd) {
      isc_dsql_execute(status_, tr_, &handle_, dialect_, inArg);
      Check(status_);
      for (;;) {
        const ISC_STATUS rc = isc_dsql_fetch(status_, &handle_, dialect_, out_.get());
        if (rc == 100) break;
        Check(status_);
        result.AddRow(ReadRow());
      }
    } else if (out_->sqld > 0) {
      isc_dsql_execute2(status_, tr_, &handle_, dialect_, inArg, out_.get());
      Check(status_);
      result.AddRow(ReadRow());
    } else {
      isc_dsql_execute(status_, tr_, &handle_, dialect_, inArg);
      Check(status_);
    }
    return result;
  }

 private:
  void Prepare(std::string_view sql) {
    if (sql.size() > 65535) throw DbError("Comando SQL longo demais");
    out_ = NewSqlda(1);
    isc_dsql_prepare(status_, tr_, &handle_, static_cast<unsigned short>(sql.size()), sql.data(), dialect_, out_.get());
    Check(status_);
    if (out_->sqld > out_->sqln) {
      out_ = NewSqlda(out_->sqld);
      isc_dsql_describe(status_, &handle_, dialect_, out_.get());
      Check(status_);
    }
  }

  int StatementType() {
    const char item = isc_info_sql_stmt_type;
    char buffer[16];
    isc_dsql_sql_info(status_, &handle_, 1, &item, sizeof buffer, buffer);
    Check(status_);
    if (buffer[0] != isc_info_sql_stmt_type) return 0;
    const short length = static_cast<short>(isc_vax_integer(buffer + 1, 2));
    return static_cast<int>(isc_vax_integer(buffer + 3, length));
  }

  void Bind(XSQLVAR& var, const Value& value, Buffers& buffers, std::size_t index) {
    short& indicator = buffers.indicators[index];
    var.sqlind = &indicator;
    if (value.IsNull()) {
      indicator = -1;
      var.sqltype = static_cast<short>(var.sqltype | 1);
      var.sqldata = buffers.Allocate(static_cast<std::size_t>(var.sqllen) + 2);
      return;
    }
    indicator = 0;
    if (value.IsText()) {
      const std::string& text = std::get<std::string>(value.Raw());
      if (text.size() > kMaxTextParam) {
        // Too long for a text parameter: it can only be meant for a memo, so it goes as a blob.
        const ISC_QUAD id = WriteBlob(text);
        Store(var, buffers, SQL_BLOB, 0, &id, sizeof id);
        var.sqlsubtype = 1;
        return;
      }
      Store(var, buffers, SQL_TEXT, 0, text.data(), text.size());
      var.sqlsubtype = 4;  // UTF8
      return;
    }
    if (value.IsDateTime()) {
      const ISC_TIMESTAMP ts = ToTimestamp(value.AsDateTime());
      Store(var, buffers, SQL_TIMESTAMP, 0, &ts, sizeof ts);
      return;
    }
    if (value.IsDouble()) {
      const double d = value.AsDouble();
      Store(var, buffers, SQL_DOUBLE, 0, &d, sizeof d);
      return;
    }
    // Integers and money travel as exact 64-bit numbers (money with scale -4).
    const ISC_INT64 n = value.IsCurrency() ? value.AsCurrency().Raw() : value.AsInteger();
    Store(var, buffers, SQL_INT64, value.IsCurrency() ? -4 : 0, &n, sizeof n);
  }

  static void Store(XSQLVAR& var, Buffers& buffers, short type, short scale, const void* data, std::size_t size) {
    var.sqltype = static_cast<short>(type + 1);
    var.sqlscale = scale;
    var.sqllen = static_cast<short>(size);
    var.sqldata = buffers.Allocate(size);
    std::memcpy(var.sqldata, data, size);
  }

  std::vector<Value> ReadRow() {
    std::vector<Value> row;
    row.reserve(static_cast<std::size_t>(out_->sqld));
    for (short i = 0; i < out_->sqld; ++i) row.push_back(ReadValue(out_->sqlvar[i]));
    return row;
  }

  template <class T>
  static T Load(const char* data) {
    T v;
    std::memcpy(&v, data, sizeof v);
    return v;
  }

  static Value Scaled(ISC_INT64 n, short scale) {
    if (scale == 0) return Value(static_cast<std::int64_t>(n));
    if (scale >= -4) {
      std::int64_t factor = 1;
      for (int i = scale; i > -4; --i) factor *= 10;
      return Value(util::Currency::FromRaw(n * factor));
    }
    return Value(static_cast<double>(n) / std::pow(10.0, -scale));
  }

  Value ReadValue(const XSQLVAR& var) {
    if ((var.sqltype & 1) && *var.sqlind < 0) return Value();
    const char* data = var.sqldata;
    switch (var.sqltype & ~1) {
      case SQL_TEXT: {
        std::string text(data, static_cast<std::size_t>(var.sqllen));
        text.erase(text.find_last_not_of(' ') + 1);
        return Value(std::move(text));
      }
      case SQL_VARYING: {
        const auto length = static_cast<std::size_t>(Load<short>(data));
        return Value(std::string(data + 2, length));
      }
      case SQL_SHORT: return Scaled(Load<short>(data), var.sqlscale);
      case SQL_LONG: return Scaled(Load<ISC_LONG>(data), var.sqlscale);
      case SQL_INT64: return Scaled(Load<ISC_INT64>(data), var.sqlscale);
      case SQL_FLOAT: return Value(static_cast<double>(Load<float>(data)));
      case SQL_DOUBLE:
      case SQL_D_FLOAT: return Value(Load<double>(data));
      case SQL_TIMESTAMP: {
        const auto ts = Load<ISC_TIMESTAMP>(data);
        return Value(FromTimestamp(ts.timestamp_date, ts.timestamp_time));
      }
      case SQL_TYPE_DATE: return Value(FromTimestamp(Load<ISC_DATE>(data), 0));
      case SQL_TYPE_TIME: return Value(util::DateTime(Load<ISC_TIME>(data) / kTimeUnitsPerDay));
      case SQL_BOOLEAN: return Value(static_cast<std::int64_t>(data[0] != 0));
      case SQL_BLOB: return Value(ReadBlob(Load<ISC_QUAD>(data)));
      case SQL_NULL: return Value();
      default: throw DbError("Tipo de campo não suportado: " + std::to_string(var.sqltype & ~1));
    }
  }

  ISC_QUAD WriteBlob(const std::string& text) {
    isc_blob_handle blob = 0;
    ISC_QUAD id{};
    isc_create_blob2(status_, db_, tr_, &blob, &id, 0, nullptr);
    Check(status_);
    for (std::size_t offset = 0; offset < text.size(); offset += kMaxTextParam) {
      const std::size_t length = std::min(kMaxTextParam, text.size() - offset);
      isc_put_segment(status_, &blob, static_cast<unsigned short>(length), text.data() + offset);
      if (status_[0] == 1 && status_[1]) {
        ISC_STATUS_ARRAY cancelStatus;
        isc_cancel_blob(cancelStatus, &blob);
        Check(status_);
      }
    }
    isc_close_blob(status_, &blob);
    Check(status_);
    return id;
  }

  std::string ReadBlob(ISC_QUAD id) {
    isc_blob_handle blob = 0;
    isc_open_blob2(status_, db_, tr_, &blob, &id, 0, nullptr);
    Check(status_);
    std::string text;
    char segment[8192];
    for (;;) {
      unsigned short length = 0;
      const ISC_STATUS rc = isc_get_segment(status_, &blob, &length, sizeof segment, segment);
      if (rc != 0 && rc != isc_segment) break;
      text.append(segment, length);
    }
    const bool ended = status_[1] == isc_segstr_eof;
    ISC_STATUS_ARRAY closeStatus;
    isc_close_blob(closeStatus, &blob);
    if (!ended) Check(status_);
    return text;
  }

  ISC_STATUS_ARRAY status_{};
  isc_db_handle* db_;
  isc_tr_handle* tr_;
  unsigned short dialect_;
  isc_stmt_handle handle_ = 0;
  SqldaPtr out_;
};

}  // namespace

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
  Check(status);
  isc_detach_database(status, &handle);
  Check(status);
}

void Connection::SetForcedWrites(const ConnectionParams& params, bool on) {
  Dpb dpb = MakeDpb(params);
  dpb.Integer(isc_dpb_force_write, on ? 1 : 0);
  ISC_STATUS_ARRAY status{};
  isc_db_handle handle = 0;
  isc_attach_database(status, 0, params.database.c_str(), &handle, dpb.Size(), dpb.Data());
  Check(status);
  isc_detach_database(status, &handle);
  Check(status);
}

void Connection::Open(const ConnectionParams& params) {
  Close();
  const Dpb dpb = MakeDpb(params);
  ISC_STATUS_ARRAY status{};
  isc_db_handle handle = 0;
  isc_attach_database(status, 0, params.database.c_str(), &handle, dpb.Size(), dpb.Data());
  Check(status);
  const char item = isc_info_db_sql_dialect;
  char buffer[16];
  isc_database_info(status, &handle, 1, &item, sizeof buffer, buffer);
  if (status[0] == 1 && status[1]) {
    ISC_STATUS_ARRAY ignored;
    isc_detach_database(ignored, &handle);
    Check(status);
  }
  dialect_ = 3;
  if (buffer[0] == isc_info_db_sql_dialect) {
    const short length = static_cast<short>(isc_vax_integer(buffer + 1, 2));
    dialect_ = static_cast<unsigned short>(isc_vax_integer(buffer + 3, length));
  }
  handle_ = handle;
  database_ = params.database;
}

void Connection::Close() {
  if (!handle_) return;
  ISC_STATUS_ARRAY status;
  isc_detach_database(status, &handle_);
  handle_ = 0;
  database_.clear();
}

ResultSet Connection::Execute(std::string_view sql, const Params& params) {
  Transaction transaction(*this);
  ResultSet result = transaction.Execute(sql, params);
  transaction.Commit();
  return result;
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
  if (!connection_.IsOpen()) throw DbError("Banco de dados não conectado");
  static const char tpb[] = {isc_tpb_version3,
                             isc_tpb_write,
                             isc_tpb_read_committed,
                             isc_tpb_rec_version,
                             isc_tpb_wait,
                             isc_tpb_lock_timeout,
                             1,
                             10};
  ISC_STATUS_ARRAY status{};
  isc_start_transaction(status, &handle_, 1, &connection_.handle_, static_cast<unsigned short>(sizeof tpb), tpb);
  Check(status);
}

Transaction::~Transaction() {
  if (!handle_) return;
  ISC_STATUS_ARRAY status;
  isc_rollback_transaction(status, &handle_);
}

ResultSet Transaction::Execute(std::string_view sql, const Params& params) {
  if (!handle_) throw DbError("Transação encerrada");
  Statement statement(&connection_.handle_, &handle_, connection_.dialect_);
  return statement.Run(sql, params);
}

void Transaction::Commit() {
  if (!handle_) throw DbError("Transação encerrada");
  ISC_STATUS_ARRAY status{};
  isc_commit_transaction(status, &handle_);
  Check(status);
}

void Transaction::Rollback() {
  if (!handle_) return;
  ISC_STATUS_ARRAY status{};
  isc_rollback_transaction(status, &handle_);
  Check(status);
}

}  // namespace db
