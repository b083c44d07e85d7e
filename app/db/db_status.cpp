#include "app/db/db_status.h"

#include <string>

#include "app/db/db_error.h"

namespace db {

namespace {

// "no grant option for privilege @1 on table/view @2": a GRANT of a right the account holds
// without the grant option. The engine's DDL facility raises it; ibase.h gives it no name.
constexpr ISC_STATUS kNoGrantOptionOnTable = 336068781L;

// The table an "object ... is in use" names: its argument reads TABLE "NAME".
std::string TableInUse(const char* object) {
  const std::string text = object;
  const std::string prefix = "TABLE \"";
  if (text.size() <= prefix.size() || text.compare(0, prefix.size(), prefix) != 0 || text.back() != '"') return {};
  return text.substr(prefix.size(), text.size() - prefix.size() - 1);
}

// The table the `argument`th string of error `code` names, if it names one: TABLE "NAME" of
// an object in use; the table of a unique key taken (its second argument, the first being the
// constraint); the index of a duplicate value, which is all that error names.
std::string NamedTable(ISC_STATUS code, int argument, const char* text) {
  switch (code) {
    case isc_obj_in_use: return argument == 1 ? TableInUse(text) : std::string();
    case isc_unique_key_violation: return argument == 2 ? std::string(text) : std::string();
    case isc_no_dup: return argument == 1 ? std::string(text) : std::string();
    default: return {};
  }
}

// The cause of the failure in `status`, by its error codes (the first code that tells one
// decides), and the first table its arguments name.
DbCause CauseOf(const ISC_STATUS* status, std::string& table) {
  DbCause cause = DbCause::Other;
  const ISC_STATUS* item = status;
  ISC_STATUS code = 0;  // the last error code read
  int argument = 0;     // the strings read since
  while (*item != isc_arg_end) {
    const ISC_STATUS kind = *item++;
    if (kind == isc_arg_cstring) {
      item += 2;
      continue;
    }
    const ISC_STATUS value = *item++;
    if (kind == isc_arg_string && table.empty()) {
      table = NamedTable(code, ++argument, reinterpret_cast<const char*>(value));
    }
    if (kind != isc_arg_gds) continue;
    code = value;
    argument = 0;
    if (cause != DbCause::Other) continue;
    switch (value) {
      case isc_lock_timeout:
      case isc_lock_conflict:
      case isc_obj_in_use:
      case isc_deadlock:
      case isc_update_conflict: cause = DbCause::Held; break;
      case isc_unique_key_violation:
      case isc_no_dup: cause = DbCause::Duplicate; break;
      case isc_no_priv:
      case isc_dyn_no_priv:
      case isc_grant_nopriv:
      case isc_grant_nopriv_on_base:
      case kNoGrantOptionOnTable: cause = DbCause::NoPrivilege; break;
      case isc_login: cause = DbCause::LoginRefused; break;
      case isc_dsql_relation_err: cause = DbCause::UnknownTable; break;
      default: break;
    }
  }
  return cause;
}

}  // namespace

void CheckStatus(const ISC_STATUS* status) {
  if (status[0] != 1 || status[1] == 0) return;
  std::string message;
  const ISC_STATUS* cursor = status;
  char buffer[1024];
  while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) {
    if (!message.empty()) message += "; ";
    message += buffer;
  }
  std::string table;
  const DbCause cause = CauseOf(status, table);
  throw DbError(message, isc_sqlcode(status), cause, table);
}

}  // namespace db
