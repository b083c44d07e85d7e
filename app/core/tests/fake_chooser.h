#pragma once
// A ProductChooser that records what it was shown and picks a preset row.
#include <optional>
#include <string>

#include "app/core/sale/product_chooser.h"

class FakeChooser : public ProductChooser {
 public:
  std::optional<ProductRow> Choose(const db::ResultSet& rows, const std::string& index,
                                   const std::string& text) override {
    shown = rows;
    shownIndex = index;
    shownText = text;
    ++calls;
    if (!pick || *pick >= rows.RowCount()) return std::nullopt;
    return ProductRow::FromSearch(rows, *pick);
  }

  db::ResultSet shown;
  std::string shownIndex;
  std::string shownText;
  int calls = 0;
  std::optional<std::size_t> pick = 0;
};
