#pragma once
// The checks an entered item passes before it is inserted (verificar_estoque), in order:
// the stock on the stock server (only when the stock query is on: the server is never
// asked otherwise), then quantity, product and price. The first refusal ends them.
// The stock answer s and the quantity q are compared with four decimals; when s < q the
// warning goes to the message panel if either stock setting is on, and the item is
// refused with an error dialog when NFCE_BLOQ_SEMESTOQUE is on.
#include <functional>
#include <string>

#include "util/currency.h"

struct StockSettings {
  bool consultaEstoque = false;     // cbxConsultaEstoque (ALIAS.INI ConsultarEstoque)
  bool avisoEstoque = false;        // NFCE_AVISO_ESTOQUE
  bool bloqueiaSemEstoque = false;  // NFCE_BLOQ_SEMESTOQUE
};

struct ItemEntry {
  std::string codigo;  // the code field
  double quantidade = 0;
  util::Currency valor;
};

struct EntryVerdict {
  bool accepted = true;
  std::string panelText;    // non-empty: replaces the message panel's text and shows it
  std::string errorText;    // non-empty: error dialog
  std::string warningText;  // non-empty: warning dialog
};

// `consultarEstoque` answers the stock of the entered product (Consultar_EstoqueServer).
EntryVerdict verificar_estoque(const ItemEntry& item, const StockSettings& settings,
                               const std::function<util::Currency()>& consultarEstoque);
