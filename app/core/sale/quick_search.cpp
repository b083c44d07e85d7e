/*
 * Keeps the product list of the quick-search form: both search roads end in linhas_, from which
 * Escolhido takes the chosen row.
 */
#include "app/core/sale/quick_search.h"

#include <exception>

#include "util/strings.h"

namespace app {

void QuickSearch::MostrarResultado(const db::ResultSet& rows, const std::string& index, const std::string& text) {
  indice = index;
  campo = text;
  MostrarOuTodos(rows);
}

void QuickSearch::MostrarOuTodos(const db::ResultSet& rows) {
  registroEncontrado = !rows.Empty();
  // The flag is set first, from the search's own rows, because the fallback list would hide that
  // nothing was found.
  linhas_ = registroEncontrado ? rows : search_.All();
}

void QuickSearch::btnPesquisarClick() {
  try {
    MostrarOuTodos(search_.Search(indice, campo));
  } catch (const std::exception& e) {
    prompter_.ShowError(std::string("Falha na Consulta - ") + e.what());
  }
}

void QuickSearch::edtCampoChange() {
  const std::string index = util::UpperCase(indice);
  if (index != "DESCRICAO" && index != "FORNECEDOR") return;
  try {
    linhas_ = search_.LiveSearch(index, campo);
    // Forgetting the last failure after a success lets the same message show again if it comes
    // back later.
    falhaAoDigitar_.clear();
  } catch (const std::exception& e) {
    const std::string falha = std::string("Falha na Consulta - ") + e.what();
    if (falha == falhaAoDigitar_) return;
    falhaAoDigitar_ = falha;
    prompter_.ShowError(falha);
  }
}

std::optional<ProductRow> QuickSearch::Escolhido(int row) const {
  // A list of 3 rows accepts 0 to 2; a negative row means no choice.
  if (row < 0 || static_cast<std::size_t>(row) >= linhas_.RowCount()) return std::nullopt;
  return ProductRow::FromSearch(linhas_, static_cast<std::size_t>(row));
}

}  // namespace app
