/*
 * Fills the price inputs from the shop database, starting from default values, so a client or
 * product row that isn't found leaves those defaults in place.
 */
#include "app/core/sale/price_data.h"

ClientTerms LerCondicoesCliente(db::Connection& connection, std::optional<int> cliId) {
  ClientTerms terms;
  if (!cliId) return terms;
  const db::ResultSet discount = connection.Execute("SELECT cli_per_desconto FROM cliente WHERE cli_id = ?", {*cliId});
  if (!discount.Empty()) terms.discountPercent = discount(0, "CLI_PER_DESCONTO").AsCurrency();
  // The kind goes by another key than the discount, so one can be found while the other keeps its
  // default.
  const db::ResultSet kind = connection.Execute(
      "SELECT cli_tipo FROM colaborador, cliente WHERE colaborador.col_id = cliente.col_id AND col_id_controle = ?",
      {*cliId});
  if (!kind.Empty()) terms.kind = kind(0, "CLI_TIPO").AsString();
  return terms;
}

ProductPromotion LerPromocao(db::Connection& connection, int proId) {
  ProductPromotion promotion;
  const db::ResultSet product =
      connection.Execute("SELECT pro_promocao, pro_vlr_promocao FROM produto WHERE pro_id = ?", {proId});
  if (product.Empty()) return promotion;
  promotion.promocao = product(0, "PRO_PROMOCAO").AsFlag();
  promotion.promocional = product(0, "PRO_VLR_PROMOCAO").AsCurrency();
  // A product off promotion costs one query and keeps a default-constructed tabela; otherwise its
  // rows come in ascending quantity.
  if (promotion.promocao) {
    promotion.tabela = connection.Execute(
        "SELECT tpro_qtd_promocao, tpro_vlr_promocao FROM tabela_promocao WHERE pro_id = ? ORDER BY tpro_qtd_promocao",
        {proId});
  }
  return promotion;
}
