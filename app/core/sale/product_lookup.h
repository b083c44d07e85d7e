#pragma once
// How an operator's entry is resolved to products on the sale screen and in the item
// query dialog. The code road: a scale label gives way to its product code; the code
// is searched as an internal code, then as a bar code, or, when it begins with "0000",
// as the internal code after those zeros and every further leading zero. Products
// flagged not for sale are never found.
#include <string>
#include <string_view>

#include "app/core/sale/product_search.h"
#include "app/core/sale/sale_settings.h"
#include "app/db/db_connection.h"
#include "app/db/db_result_set.h"

// The message of a lookup that found no product, or several where one was needed.
inline constexpr const char* kProdutoNaoLocalizado = "Produto não Localizado!";

// "0000012" -> "12": the text from its fifth character on, without leading zeros.
std::string CodigoSemZeros(std::string_view code);

// Whether the text reads as a number in pt-BR or plain form ("12", "1.234,56", "7,5").
bool LeComoNumero(std::string_view text);

struct CodeLookup {
  std::string codigo;           // the code searched first (a label's product code, or the code as typed)
  long long labelCents = 0;     // the label's price in cents; 0 when the code is no label
  bool byInternalCode = false;  // found by the first search (internal code)
  std::string secondIndex;      // the index of the second search ("BARRAS" or "INTERNO"); empty when not run
  std::string secondText;       // its text
  db::ResultSet rows;           // the rows of the last search run
};

class ProductLookup {
 public:
  ProductLookup(db::Connection& connection, const SaleSettings& settings)
      : search_(connection, true), settings_(settings) {}

  // The code road; throws when a label's positions are not digits.
  CodeLookup PorCodigo(std::string_view code) const;

  // The second search of the code road alone: bar code, or the "0000" rule.
  db::ResultSet PorBarrasOuZeros(const std::string& code, std::string* index, std::string* text) const;

  const ProductSearch& Search() const { return search_; }

 private:
  ProductSearch search_;
  SaleSettings settings_;
};
