#include "app/db/db_status.h"

#include <string>

#include "app/db/db_error.h"

namespace db {

void CheckStatus(const ISC_STATUS* status) {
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

}  // namespace db
