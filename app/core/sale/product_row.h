#pragma once
// The product a lookup chose: the columns of the search row that the sale screen uses.
#include <cstddef>
#include <string>

#include "app/db/db_result_set.h"
#include "util/currency.h"

struct ProductRow {
  int proId = 0;
  std::string codInterno;
  std::string descricao;
  util::Currency vlrVenda;
  util::Currency vlrBalcao;
  double vlrCusto = 0;
  double qtdEstoque = 0;

  bool IsDiversos() const { return descricao == "DIVERSOS"; }

  // Row `row` of a product search (ProductSearch).
  static ProductRow FromSearch(const db::ResultSet& rows, std::size_t row);
};
