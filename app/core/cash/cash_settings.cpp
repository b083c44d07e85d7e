/*
 * Reads the first configuration row into a CashSettings, keeping its defaults when there is none.
 */
#include "app/core/cash/cash_settings.h"

#include "util/strings.h"

namespace app {

CashSettings LerConfiguracaoCaixa(db::Connection& connection) {
  const db::ResultSet rows = connection.Execute(
      "SELECT FIRST 1 nfce_controlar_caixa, cfg2_modelo_fech_caixa FROM configuracao_2 ORDER BY cfg2_id");
  CashSettings settings;
  if (rows.Empty()) return settings;
  settings.controlarCaixa = rows(0, "NFCE_CONTROLAR_CAIXA").AsFlag();
  // Trimmed because the model is compared whole: "MODELO 7 " with a trailing blank would not equal
  // kModelo7.
  settings.modeloFechamento = util::Trim(rows(0, "CFG2_MODELO_FECH_CAIXA").AsString());
  return settings;
}

}  // namespace app
