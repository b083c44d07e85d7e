#pragma once
// What the price rules read from the shop database: the sale client's terms, a
// product's promotion flag and price, and its quantity-dependent promotional prices.
#include <optional>

#include "app/core/sale/price_rules.h"
#include "app/db/db_connection.h"
#include "app/db/db_result_set.h"

// The discount of the client whose CLI_ID is `cliId` and the kind of the client whose
// collaborator's COL_ID_CONTROLE is `cliId` (the two keys the sale screen compares);
// no terms without a client.
ClientTerms LerCondicoesCliente(db::Connection& connection, std::optional<int> cliId);

struct ProductPromotion {
  bool promocao = false;       // PRO_PROMOCAO
  util::Currency promocional;  // PRO_VLR_PROMOCAO
  db::ResultSet tabela;        // TABELA_PROMOCAO rows: TPRO_QTD_PROMOCAO, TPRO_VLR_PROMOCAO
};

ProductPromotion LerPromocao(db::Connection& connection, int proId);
