/*
 * Loads the checkout settings from the CONFIGURACAO_2 row with the lowest CFG2_ID.
 * LerConfiguracaoEtiqueta puts a test of the text's shape in front of that query, so looking up an
 * ordinary code gets default settings without a read.
 */
#include "app/core/sale/sale_settings.h"

#include "app/core/sale/scale_label.h"
#include "util/strings.h"

SaleSettings LerConfiguracaoVenda(db::Connection& connection) {
  const db::ResultSet rows = connection.Execute(
      "SELECT FIRST 1 nfce_codigo_etiqueta, nfce_vlr_etiqueta, nfce_aviso_estoque, nfce_bloq_semestoque, "
      "pdv_imprimir_so_nfce, nfce_ativar_tef, nfce_bloq_hist_estoque, nfce_porta_impressora, nfce_modelo_impressora, "
      "nfce_abrir_gaveta FROM configuracao_2 ORDER BY cfg2_id");
  SaleSettings settings;
  // The defaults have zero label lengths and every flag off.
  if (rows.Empty()) return settings;
  settings.codigoEtiqueta = static_cast<int>(rows(0, "NFCE_CODIGO_ETIQUETA").AsInteger());
  settings.vlrEtiqueta = static_cast<int>(rows(0, "NFCE_VLR_ETIQUETA").AsInteger());
  settings.avisoEstoque = rows(0, "NFCE_AVISO_ESTOQUE").AsFlag();
  settings.bloqueiaSemEstoque = rows(0, "NFCE_BLOQ_SEMESTOQUE").AsFlag();
  settings.imprimirSoNFCe = rows(0, "PDV_IMPRIMIR_SO_NFCE").AsFlag();
  settings.ativarTEF = rows(0, "NFCE_ATIVAR_TEF").AsFlag();
  settings.bloqHistEstoque = rows(0, "NFCE_BLOQ_HIST_ESTOQUE").AsFlag();
  settings.portaGaveta = rows(0, "NFCE_PORTA_IMPRESSORA").AsString();
  settings.comandoGaveta = rows(0, "NFCE_MODELO_IMPRESSORA").AsString();
  settings.abrirGavetaImpressora = rows(0, "NFCE_ABRIR_GAVETA").AsFlag();
  return settings;
}

SaleSettings LerConfiguracaoEtiqueta(db::Connection& connection, std::initializer_list<std::string_view> texts) {
  for (std::string_view text : texts) {
    // The first text that fits is enough, and the whole row is returned.
    if (HasScaleLabelShape(util::Trim(text))) return LerConfiguracaoVenda(connection);
  }
  // These defaults look the same as an empty table, so a caller that needs the stock or drawer
  // settings must use LerConfiguracaoVenda.
  return SaleSettings();
}
