#pragma once
// The checkout settings of CONFIGURACAO_2 that the sale screen reads at each lookup and
// insertion: the scale-label layout and the two stock settings.
#include "app/db_connection.h"

struct SaleSettings {
  int codigoEtiqueta = 0;  // NFCE_CODIGO_ETIQUETA: digits of the product code in a label
  int vlrEtiqueta = 0;     // NFCE_VLR_ETIQUETA: digits of the price; 0 = no labels
  bool avisoEstoque = false;       // NFCE_AVISO_ESTOQUE
  bool bloqueiaSemEstoque = false;  // NFCE_BLOQ_SEMESTOQUE
};

// The first configuration row; every setting off when the table is empty.
SaleSettings LerConfiguracaoVenda(db::Connection& connection);
