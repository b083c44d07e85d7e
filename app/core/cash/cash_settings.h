#pragma once
// The cash settings of CONFIGURACAO_2: whether the checkout keeps the cash journal
// (NFCE_CONTROLAR_CAIXA) and the closing model (CFG2_MODELO_FECH_CAIXA), whose "MODELO 7"
// and "MODELO 8" close with a count of the drawer. Read afresh at each use: the back
// office may change them while the checkout runs.
#include <string>
#include <string_view>

#include "app/db/db_connection.h"

namespace app {

inline constexpr const char* kModelo7 = "MODELO 7";  // cash counted note by note
inline constexpr const char* kModelo8 = "MODELO 8";  // one amount per method

// Whether closing model `modelo` counts the drawer first (the count form), and so ends
// with the audited ticket.
inline bool FechaComContagem(std::string_view modelo) { return modelo == kModelo7 || modelo == kModelo8; }

struct CashSettings {
  bool controlarCaixa = false;
  std::string modeloFechamento;

  bool FechaComContagem() const { return app::FechaComContagem(modeloFechamento); }
  bool ContaCedulas() const { return modeloFechamento == kModelo7; }
};

// The first configuration row; cash control off when the table is empty.
CashSettings LerConfiguracaoCaixa(db::Connection& connection);

}  // namespace app
