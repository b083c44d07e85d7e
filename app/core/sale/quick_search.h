#pragma once
// The quick-search form without its widgets: a product list under a search index and
// text, from which the operator chooses one product. The full search lists every product
// when it finds none; the live search while typing lists just the matches, none when
// none match. Failures show "Falha na Consulta - " with the message and leave the list
// as it was; a failure of the live search is shown once, not again at each further
// keystroke that fails the same way. TFrm_Busca_Rapida_Produto shows this state and forwards its events here.
#include <optional>
#include <string>

#include "app/core/common/prompter.h"
#include "app/core/sale/product_row.h"
#include "app/core/sale/product_search.h"
#include "app/db/db_connection.h"
#include "app/db/db_result_set.h"

namespace app {

class QuickSearch {
 public:
  QuickSearch(db::Connection& connection, Prompter& prompter) : search_(connection, true), prompter_(prompter) {}

  // Shows `rows` as the result of a search under `index` and `text`.
  void MostrarResultado(const db::ResultSet& rows, const std::string& index, const std::string& text);

  // The full search: when it finds nothing, registroEncontrado turns false and the list
  // shows every product.
  void btnPesquisarClick();
  // The live search while typing: "DESCRICAO" and "FORNECEDOR" only.
  void edtCampoChange();

  // The product on row `row` of the list; nothing when the list has no such row.
  std::optional<ProductRow> Escolhido(int row) const;

  std::string indice = "DESCRICAO";  // cbxIndice
  std::string campo;                 // edtCampo
  bool registroEncontrado = false;
  // The rows of the list, with every column of the search.
  const db::ResultSet& Linhas() const { return linhas_; }

 private:
  void MostrarOuTodos(const db::ResultSet& rows);

  ProductSearch search_;
  Prompter& prompter_;
  db::ResultSet linhas_;
  std::string falhaAoDigitar_;  // the live search's failure last shown; empty after a success
};

}  // namespace app
