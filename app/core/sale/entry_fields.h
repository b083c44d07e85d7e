#pragma once
// The product entry fields of the sale screen and of the item query dialog, and the
// field a command asks the form to focus.
#include <string>

#include "util/currency.h"

enum class EntryField { None, Codigo, Produto, Quantidade, Valor };

// The product entry fields: edtCod_Produto, edtProduto, edtQtd_Produto, edtVlr_Produto.
struct EntryFields {
  std::string codigo;
  std::string produto;  // a product found shows its description as one line of plain text
  double quantidade = 0;
  util::Currency valor;
  bool valorEditavel = false;  // edtVlr_Produto unlocked (the "DIVERSOS" product)
  int qtdDecimais = 4;         // display of the quantity: "0.0000", three while weighing, then two
  std::string lblProduto;
};
