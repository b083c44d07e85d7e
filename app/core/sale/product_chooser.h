#pragma once
// The quick-search form as the sale screen and the item query use it: shows the
// products found for the operator to choose one; nothing when the operator closed it
// without a choice.
#include <optional>
#include <string>

#include "app/core/sale/product_row.h"
#include "app/db/db_result_set.h"

class ProductChooser {
 public:
  virtual ~ProductChooser() = default;
  virtual std::optional<ProductRow> Choose(const db::ResultSet& rows, const std::string& index,
                                           const std::string& text) = 0;
};
