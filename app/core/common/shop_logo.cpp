/*
 * Picks the logo file by testing which candidate exists, the configured one before the default.
 */
#include "app/core/common/shop_logo.h"

#include "util/files.h"
#include "util/strings.h"

std::string LogoDaLoja(const std::string& logotipo, const std::string& shopFolder) {
  // A blank value or a file that is gone falls through to the default logo.
  if (!util::Trim(logotipo).empty() && util::FileExists(logotipo)) return logotipo;
  const std::string padrao = util::JoinPath(shopFolder, "logo.bmp");
  return util::FileExists(padrao) ? padrao : std::string();
}

std::string LogoDaEmpresa(db::Connection& connection, const std::string& shopFolder) {
  // The lowest emp_id decides when there are several companies; no row counts as an empty
  // LOGOTIPO.
  const db::ResultSet rows = connection.Execute("SELECT FIRST 1 logotipo FROM configuracao_empresa ORDER BY emp_id");
  return LogoDaLoja(rows.Empty() ? std::string() : rows(0, "LOGOTIPO").AsString(), shopFolder);
}
