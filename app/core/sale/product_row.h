#pragma once
// The product a lookup chose: the columns of the search row that the sale screen uses.
#include <cstddef>
#include <optional>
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

// The text a description field searches for when it is left: what it shows, or, when it still
// shows the description of the product `found` as one line of plain text (util::OneLine) and
// that differs from the description as stored, the stored one, which alone finds the product.
std::string DescriptionToSearch(const std::string& shown, const std::optional<ProductRow>& found);
