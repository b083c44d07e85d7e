#pragma once
// The checkout settings of CONFIGURACAO_2 that a sale reads: the scale-label layout, the
// stock settings of an insertion, and at its end whether only the NFC-e is printed,
// whether cards (and the buyer's CPF) go through the TEF and whether stock movements
// leave no history row; and the cash drawer's settings. Read afresh at each use: the back
// office may change them while the checkout runs.
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/db/db_connection.h"

struct SaleSettings {
  int codigoEtiqueta = 0;              // NFCE_CODIGO_ETIQUETA: digits of the product code in a label
  int vlrEtiqueta = 0;                 // NFCE_VLR_ETIQUETA: digits of the price; 0 = no labels
  bool avisoEstoque = false;           // NFCE_AVISO_ESTOQUE
  bool bloqueiaSemEstoque = false;     // NFCE_BLOQ_SEMESTOQUE
  bool imprimirSoNFCe = false;         // PDV_IMPRIMIR_SO_NFCE
  bool ativarTEF = false;              // NFCE_ATIVAR_TEF
  bool bloqHistEstoque = false;        // NFCE_BLOQ_HIST_ESTOQUE
  std::string portaGaveta{};           // NFCE_PORTA_IMPRESSORA: the drawer's port; blank = no port
  std::string comandoGaveta{};         // NFCE_MODELO_IMPRESSORA: the drawer's opening command
  bool abrirGavetaImpressora = false;  // NFCE_ABRIR_GAVETA: the drawer opens with a print job
};

// The first configuration row; every setting off when the table is empty.
SaleSettings LerConfiguracaoVenda(db::Connection& connection);

// The settings a lookup of `texts` needs: the row is read only when one of the (trimmed)
// texts has the shape of a scale label, the one case where its settings count, so a
// plain code or bar code costs no read; otherwise every setting off.
SaleSettings LerConfiguracaoEtiqueta(db::Connection& connection, std::initializer_list<std::string_view> texts);
