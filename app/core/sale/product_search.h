#pragma once
// The product searches of the quick-search form and of the sale screen's lookups:
// the base statement over products with their supplier's name, narrowed by one index
// (a column and a comparison) and ordered by it. Every text travels as a bound
// parameter, so quotes and "%" in a description are searched as typed ("%" stays the
// wildcard the operator means), and an internal code is compared as text: "12" never
// finds "012". A text longer than the column it is compared with finds nothing (it is
// bound as a text of its own length, up to kMaxSearchText characters, never cut to
// the column's); a text that is not valid UTF-8 is refused with kInvalidSearchText.
// Where the shop's database keeps the accent-free copy of the descriptions
// (PRO_DESCRICAO_BUSCA, made by the project's schema scripts), the description searches
// compare the folded description with the typed text folded the same way, so accents
// never keep a product from being found; elsewhere they compare the description as stored.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/db/db_connection.h"
#include "app/db/db_result_set.h"

// The indices offered by the quick-search form, in its order; "CODIGO" is set by the
// sale screen only (it compares the internal code like "INTERNO", ordered by key).
inline constexpr std::size_t kMaxSearchText = 255;
inline constexpr const char* kInvalidSearchText = "Texto de pesquisa com caracteres inválidos";

inline constexpr const char* kIndicesBusca[] = {"BARRAS",     "DESCRICAO",  "INTERNO",
                                                "NOME CURTO", "REFERENCIA", "FORNECEDOR"};

class ProductSearch {
 public:
  // `onlyForSale`: products flagged PRO_INATIVO_VENDA = "T" are never returned.
  ProductSearch(db::Connection& connection, bool onlyForSale) : connection_(connection), onlyForSale_(onlyForSale) {}

  // Rows of the base statement narrowed by `index` (upper-cased) and `text`; with an
  // empty index or text, every product. An unknown index throws std::runtime_error
  // "Indice Indicado Está Incorreto!". "BARRAS" with a text that is not a number finds
  // nothing (bar codes are held as numbers).
  db::ResultSet Search(std::string_view index, std::string_view text) const;

  // The live search of the form while the operator types: "DESCRICAO" and "FORNECEDOR"
  // only (other indices answer every product), pattern text + "%".
  db::ResultSet LiveSearch(std::string_view index, std::string_view text) const;

  db::ResultSet All() const;

 private:
  db::ResultSet Run(const std::string& condition, const db::Params& params, const std::string& orderBy) const;
  // The products whose `column` starts with `text` (or matches it as a pattern), by `column`.
  db::ResultSet ByPrefix(const std::string& column, const std::string& text) const;
  // The description search for `text` (a prefix or a pattern) and its ordering.
  db::ResultSet ByDescription(const std::string& text) const;
  bool HasFoldedDescription() const;

  db::Connection& connection_;
  bool onlyForSale_;
  mutable std::optional<bool> foldedDescription_;  // asked of the database once
};
