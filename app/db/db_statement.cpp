/*
 * Prepares one SQL statement, then for each run binds the values, executes and copies the whole
 * result into memory. The constructor allocates the handle and prepares, Describe fills the
 * descriptor areas for columns and parameters, and the statement type read last decides how Run
 * executes. Run sets transaction_ before it binds, because WriteBlob and ReadBlob open their blobs
 * through that member. Engine calls report into the shared status_, which CheckStatus turns into
 * an exception; clean-up that may follow an error uses a vector of its own, so the first failure
 * stays readable.
 */
#include "app/db/db_statement.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/db/db_error.h"
#include "app/db/db_status.h"

namespace db {

namespace {

// Days from the Firebird date origin (1858-11-17) to the DateTime origin (1899-12-30).
constexpr int kDateOffset = 15018;
// An ISC_TIME counts ten-thousandths of a second, so a day holds 864,000,000 units. Being a
// double, it makes the divisions below give a fraction of a day instead of an integer zero.
constexpr double kTimeUnitsPerDay = 86400.0 * ISC_TIME_SECONDS_PRECISION;
constexpr std::size_t kMaxTextParam = 32765;

// The whole part is the day and the fraction the time: date 15018 with time 432,000,000 gives 0.5,
// noon on the DateTime origin.
util::DateTime FromTimestamp(ISC_DATE date, ISC_TIME time) {
  return util::DateTime(static_cast<double>(date - kDateOffset) + time / kTimeUnitsPerDay);
}

ISC_TIMESTAMP ToTimestamp(util::DateTime value) {
  // Floor, unlike truncation, leaves a fraction that is not negative even for values below zero,
  // which the unsigned ISC_TIME needs.
  const double whole = std::floor(value.Value());
  auto units = static_cast<long long>(std::llround((value.Value() - whole) * kTimeUnitsPerDay));
  long long day = static_cast<long long>(whole);
  // Rounding can reach a full day: a fraction of 0.99999999999 comes to 864,000,000 units, which
  // is past the last valid time, so it becomes time 0 of the next day.
  if (units >= static_cast<long long>(kTimeUnitsPerDay)) {
    units -= static_cast<long long>(kTimeUnitsPerDay);
    ++day;
  }
  ISC_TIMESTAMP ts;
  ts.timestamp_date = static_cast<ISC_DATE>(day + kDateOffset);
  ts.timestamp_time = static_cast<ISC_TIME>(units);
  return ts;
}

template <class T>
T Load(const char* data) {
  // Copying the bytes avoids reading a char buffer through a pointer of another type, whatever the
  // alignment of the data.
  T v;
  std::memcpy(&v, data, sizeof v);
  return v;
}

// The engine hands over a NUMERIC as an integer with a negative scale. Up to four decimals fit
// Currency exactly: 12.34 arrives as 1234 with scale -2, the loop runs for -2 and -3, and the raw
// amount is 1234 * 100 = 123400.
Value Scaled(ISC_INT64 n, short scale) {
  if (scale == 0) return Value(static_cast<std::int64_t>(n));
  if (scale >= -4) {
    std::int64_t factor = 1;
    for (int i = scale; i > -4; --i) factor *= 10;
    return Value(util::Currency::FromRaw(n * factor));
  }
  // More than four decimals would not fit Currency, so 1234567 with scale -6 becomes the double
  // 1.234567.
  return Value(static_cast<double>(n) / std::pow(10.0, -scale));
}

}  // namespace

// Buffers behind the variables of one XSQLDA.
struct PreparedStatement::Buffers {
  // Each buffer is a separate heap block, so the addresses given to the variables hold while this
  // vector grows.
  std::vector<std::unique_ptr<char[]>> data;
  // Sized once by the constructor and not resized, since the variables' sqlind pointers lead
  // straight into it.
  std::vector<short> indicators;
  explicit Buffers(std::size_t count) : indicators(count, 0) {}
  char* Allocate(std::size_t size) {
    // The minimum gives even an empty text a real block to point at.
    data.push_back(std::make_unique<char[]>(size < 8 ? 8 : size));
    return data.back().get();
  }
};

namespace {

// An XSQLDA ends in an array of variables, and XSQLDA_LENGTH sizes the block for n of them, at
// least one. The memory comes zeroed from calloc because SqldaFree releases it with std::free;
// sqln tells the engine how many variables there is room for.
XSQLDA* NewSqlda(short count) {
  const short n = count < 1 ? 1 : count;
  auto* sqlda = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
  if (!sqlda) throw std::bad_alloc();
  sqlda->version = SQLDA_VERSION1;
  sqlda->sqln = n;
  return sqlda;
}

// Replaces the described type with that of the value, leaving the conversion to the column's type
// to the engine. The odd type number marks the variable as nullable, so its indicator is honoured.
// The buffer must hold `size` bytes, and `size` must fit the signed short sqllen.
void Store(XSQLVAR& var, char* buffer, short type, short scale, const void* data, std::size_t size) {
  var.sqltype = static_cast<short>(type + 1);
  var.sqlscale = scale;
  var.sqllen = static_cast<short>(size);
  var.sqldata = buffer;
  std::memcpy(var.sqldata, data, size);
}

}  // namespace

PreparedStatement::PreparedStatement(isc_db_handle* attachment, isc_tr_handle* transaction, unsigned short dialect,
                                     std::string_view sql)
    : attachment_(attachment), dialect_(dialect) {
  // The length goes to the prepare call as an unsigned short, so a longer text would be cut
  // without notice.
  if (sql.size() > 65535) throw DbError("Comando SQL longo demais");
  isc_dsql_allocate_statement(status_, attachment_, &handle_);
  CheckStatus(status_);
  try {
    // Room for one column is enough to start: the prepare reports the true count in sqld even when
    // it exceeds sqln, and Describe then enlarges the area.
    out_.reset(NewSqlda(1));
    isc_dsql_prepare(status_, transaction, &handle_, static_cast<unsigned short>(sql.size()), sql.data(), dialect_,
                     out_.get());
    CheckStatus(status_);
    Describe();
    type_ = ReadStatementType();
  } catch (...) {
    ISC_STATUS_ARRAY ignored;
    // The destructor does not run for an object whose constructor throws, so the handle is
    // released here.
    isc_dsql_free_statement(ignored, &handle_, DSQL_drop);
    throw;
  }
}

PreparedStatement::~PreparedStatement() {
  if (handle_) isc_dsql_free_statement(status_, &handle_, DSQL_drop);
}

// Sizes both areas by asking twice where needed. With five columns the prepare leaves sqld 5 and
// sqln 1, so an area for five is allocated and described again. The prepare says nothing of
// parameters, so these start from an area for one.
void PreparedStatement::Describe() {
  if (out_->sqld > out_->sqln) {
    out_.reset(NewSqlda(out_->sqld));
    isc_dsql_describe(status_, &handle_, dialect_, out_.get());
    CheckStatus(status_);
  }
  in_.reset(NewSqlda(0));
  isc_dsql_describe_bind(status_, &handle_, dialect_, in_.get());
  CheckStatus(status_);
  if (in_->sqld > in_->sqln) {
    in_.reset(NewSqlda(in_->sqld));
    isc_dsql_describe_bind(status_, &handle_, dialect_, in_.get());
    CheckStatus(status_);
  }
}

int PreparedStatement::ReadStatementType() {
  const char item = isc_info_sql_stmt_type;
  char buffer[16];
  isc_dsql_sql_info(status_, &handle_, 1, &item, sizeof buffer, buffer);
  CheckStatus(status_);
  // The reply is the item code, a two-byte length and then the number. Any other reply gives 0, a
  // type for which Reusable, IsQuery and ChangesMetadata are all false.
  if (buffer[0] != isc_info_sql_stmt_type) return 0;
  const short length = static_cast<short>(isc_vax_integer(buffer + 1, 2));
  return static_cast<int>(isc_vax_integer(buffer + 3, length));
}

bool PreparedStatement::Reusable() const {
  switch (type_) {
    case isc_info_sql_stmt_select:
    case isc_info_sql_stmt_select_for_upd:
    case isc_info_sql_stmt_insert:
    case isc_info_sql_stmt_update:
    case isc_info_sql_stmt_delete:
    case isc_info_sql_stmt_exec_procedure: return true;
    default: return false;
  }
}

bool PreparedStatement::IsQuery() const { return type_ == isc_info_sql_stmt_select; }

bool PreparedStatement::ChangesMetadata() const { return type_ == isc_info_sql_stmt_ddl; }

ResultSet PreparedStatement::Run(isc_tr_handle* transaction, const Params& params) {
  // Checked before any engine call, because the binding loop indexes the described variables by
  // parameter position.
  if (static_cast<std::size_t>(in_->sqld) != params.size()) {
    throw DbError("O comando espera " + std::to_string(in_->sqld) + " parâmetro(s) e recebeu " +
                  std::to_string(params.size()));
  }
  transaction_ = transaction;
  // Binding rewrites the variables' types and lengths: each run binds a copy of them as
  // described.
  const SqldaPtr in(NewSqlda(in_->sqln));
  // A flat copy is enough: Bind gives each variable its own sqldata and sqlind.
  std::memcpy(in.get(), in_.get(), XSQLDA_LENGTH(in_->sqln));
  Buffers inBuffers(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) Bind(in->sqlvar[i], params[i], inBuffers, i);

  // The columns keep their described types, so out_ itself is used and only its pointers are
  // renewed. They lead into this local and are valid only until Run returns.
  Buffers outBuffers(static_cast<std::size_t>(out_->sqld));
  std::vector<std::string> columns;
  for (short i = 0; i < out_->sqld; ++i) {
    XSQLVAR& var = out_->sqlvar[i];
    columns.emplace_back(var.aliasname, static_cast<std::size_t>(var.aliasname_length));
    // For a VARCHAR, sqllen leaves out the two-byte length stored in front of the text, so sqllen
    // 20 needs 22 bytes. Masking the lowest bit removes the nullable mark from the type.
    const std::size_t size = static_cast<std::size_t>(var.sqllen) + ((var.sqltype & ~1) == SQL_VARYING ? 2 : 0);
    var.sqldata = outBuffers.Allocate(size);
    var.sqlind = &outBuffers.indicators[static_cast<std::size_t>(i)];
  }
  const XSQLDA* inArg = params.empty() ? nullptr : in.get();
  if (type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd)
    return Fetch(inArg, std::move(columns));
  ResultSet result(std::move(columns));
  // Output without a cursor, as from INSERT ... RETURNING or a procedure, is a single row that the
  // execute call itself delivers.
  if (out_->sqld > 0) {
    isc_dsql_execute2(status_, transaction_, &handle_, dialect_, inArg, out_.get());
    CheckStatus(status_);
    result.AddRow(ReadRow());
  } else {
    isc_dsql_execute(status_, transaction_, &handle_, dialect_, inArg);
    CheckStatus(status_);
  }
  return result;
}

// Each fetch overwrites the same column buffers, so ReadRow copies the values out before the next
// one.
ResultSet PreparedStatement::Fetch(const XSQLDA* in, std::vector<std::string> columns) {
  ResultSet result(std::move(columns));
  isc_dsql_execute(status_, transaction_, &handle_, dialect_, in);
  CheckStatus(status_);
  for (;;) {
    const ISC_STATUS rc = isc_dsql_fetch(status_, &handle_, dialect_, out_.get());
    // Code 100 is the normal end of the rows, not an error, and must be tested before CheckStatus.
    if (rc == 100) break;
    CheckStatus(status_);
    result.AddRow(ReadRow());
  }
  ISC_STATUS_ARRAY closeStatus;
  // DSQL_close ends the cursor but keeps the prepared statement, whereas DSQL_drop would free it.
  isc_dsql_free_statement(closeStatus, &handle_, DSQL_close);
  return result;
}

void PreparedStatement::Bind(XSQLVAR& var, const Value& value, Buffers& buffers, std::size_t index) {
  short& indicator = buffers.indicators[index];
  var.sqlind = &indicator;
  if (value.IsNull()) {
    indicator = -1;
    // The indicator counts only when the type is marked nullable, and a parameter may be described
    // as not null. The described type stays, as there is no value to take one from.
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
      Store(var, buffers.Allocate(sizeof id), SQL_BLOB, 0, &id, sizeof id);
      // Subtype 1 marks the blob as text.
      var.sqlsubtype = 1;
      return;
    }
    Store(var, buffers.Allocate(text.size()), SQL_TEXT, 0, text.data(), text.size());
    var.sqlsubtype = 4;  // UTF8
    return;
  }
  if (value.IsDateTime()) {
    const ISC_TIMESTAMP ts = ToTimestamp(value.AsDateTime());
    Store(var, buffers.Allocate(sizeof ts), SQL_TIMESTAMP, 0, &ts, sizeof ts);
    return;
  }
  if (value.IsDouble()) {
    const double d = value.AsDouble();
    Store(var, buffers.Allocate(sizeof d), SQL_DOUBLE, 0, &d, sizeof d);
    return;
  }
  // Integers and money travel as exact 64-bit numbers (money with scale -4).
  const ISC_INT64 n = value.IsCurrency() ? value.AsCurrency().Raw() : value.AsInteger();
  // The amount 3.50 travels as 35000 with scale -4, with no detour through floating point.
  Store(var, buffers.Allocate(sizeof n), SQL_INT64, value.IsCurrency() ? -4 : 0, &n, sizeof n);
}

std::vector<Value> PreparedStatement::ReadRow() {
  std::vector<Value> row;
  row.reserve(static_cast<std::size_t>(out_->sqld));
  for (short i = 0; i < out_->sqld; ++i) row.push_back(ReadValue(out_->sqlvar[i]));
  return row;
}

Value PreparedStatement::ReadValue(const XSQLVAR& var) {
  // A variable not marked nullable has no meaningful indicator, so the mark is tested first.
  if ((var.sqltype & 1) && *var.sqlind < 0) return Value();
  const char* data = var.sqldata;
  switch (var.sqltype & ~1) {
    case SQL_TEXT: {
      std::string text(data, static_cast<std::size_t>(var.sqllen));
      // CHAR values come padded with blanks. In an all-blank value nothing is found, npos + 1
      // wraps to 0, and the whole text is erased.
      text.erase(text.find_last_not_of(' ') + 1);
      return Value(std::move(text));
    }
    case SQL_VARYING: {
      // The length prefix, not sqllen, tells how much of the buffer belongs to this row; trailing
      // blanks are kept.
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
    // A time without a date becomes a fraction of day zero: 06:00 gives 0.25.
    case SQL_TYPE_TIME: return Value(util::DateTime(Load<ISC_TIME>(data) / kTimeUnitsPerDay));
    case SQL_BOOLEAN: return Value(static_cast<std::int64_t>(data[0] != 0));
    case SQL_BLOB: return Value(ReadBlob(Load<ISC_QUAD>(data)));
    case SQL_NULL: return Value();
    default: throw DbError("Tipo de campo não suportado: " + std::to_string(var.sqltype & ~1));
  }
}

// Writes the text in segments, whose length parameter is an unsigned short: 70000 bytes go as
// 32765, 32765 and 4470. The returned id is bound in place of the text, within the same
// transaction.
ISC_QUAD PreparedStatement::WriteBlob(const std::string& text) {
  isc_blob_handle blob = 0;
  ISC_QUAD id{};
  isc_create_blob2(status_, attachment_, transaction_, &blob, &id, 0, nullptr);
  CheckStatus(status_);
  for (std::size_t offset = 0; offset < text.size(); offset += kMaxTextParam) {
    const std::size_t length = std::min(kMaxTextParam, text.size() - offset);
    isc_put_segment(status_, &blob, static_cast<unsigned short>(length), text.data() + offset);
    // The same test of failure as in CheckStatus, made first so that the unfinished blob is
    // cancelled before the exception leaves.
    if (status_[0] == 1 && status_[1]) {
      ISC_STATUS_ARRAY cancelStatus;
      isc_cancel_blob(cancelStatus, &blob);
      CheckStatus(status_);
    }
  }
  isc_close_blob(status_, &blob);
  CheckStatus(status_);
  return id;
}

std::string PreparedStatement::ReadBlob(ISC_QUAD id) {
  isc_blob_handle blob = 0;
  isc_open_blob2(status_, attachment_, transaction_, &blob, &id, 0, nullptr);
  CheckStatus(status_);
  std::string text;
  char segment[8192];
  for (;;) {
    unsigned short length = 0;
    const ISC_STATUS rc = isc_get_segment(status_, &blob, &length, sizeof segment, segment);
    // isc_segment means that the segment is longer than the buffer and the next call continues it:
    // 20000 bytes arrive as 8192, 8192 and 3616.
    if (rc != 0 && rc != isc_segment) break;
    text.append(segment, length);
  }
  // The loop ends on the end of the blob or on an error alike; status_ tells which, and the blob
  // is closed in both cases before an error is thrown.
  const bool ended = status_[1] == isc_segstr_eof;
  ISC_STATUS_ARRAY closeStatus;
  isc_close_blob(closeStatus, &blob);
  if (!ended) CheckStatus(status_);
  return text;
}

}  // namespace db
