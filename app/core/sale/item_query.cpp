/*
 * Looks up one product when the operator leaves the code or the description field, and fills the
 * dialog from it through Mostrar. A lookup that finds nothing shows a warning and notes the field
 * to return to, which the form collects with TakeFocusRequest. Exceptions from a lookup are shown
 * as messages and go no further.
 */
#include "app/core/sale/item_query.h"

#include <exception>
#include <utility>

#include "app/core/sale/product_lookup.h"
#include "util/number_format.h"
#include "util/plain_text.h"
#include "util/strings.h"

// Reading the request also clears it, so one failed lookup moves the focus once.
EntryField ItemQuery::TakeFocusRequest() { return std::exchange(foco_, EntryField::None); }

// Clears the two typed fields only; encontrado_ and the labels keep their values.
void ItemQuery::Limpar() {
  codigo.clear();
  produto.clear();
}

void ItemQuery::Mostrar(const ProductRow& product) {
  encontrado_ = product;
  codigo = product.codInterno;
  produto = util::OneLine(product.descricao);
  if (!modoRetirar) lblValor = "R$ " + util::FormatMoneyBR(product.vlrVenda, 2);
  if (estoqueVisivel) {
    lblEstoque = util::FormatFixed(consultarEstoque_(std::to_string(product.proId)).ToDouble(), 2, ',');
  }
}

void ItemQuery::edtCod_ProdutoExit() {
  if (util::Trim(codigo).empty()) return;
  try {
    const ProductLookup lookup(connection_, LerConfiguracaoEtiqueta(connection_, {codigo}));
    const CodeLookup found = lookup.PorCodigo(codigo);
    codigo = found.secondIndex == "INTERNO" ? found.secondText : found.codigo;
    // Several matches count as not found here, unlike in the description search, where the
    // operator chooses among them.
    if (found.rows.RowCount() != 1) {
      prompter_.ShowWarning(kProdutoNaoLocalizado);
      foco_ = EntryField::Codigo;
      return;
    }
    Mostrar(ProductRow::FromSearch(found.rows, 0));
  } catch (const std::exception& e) {
    prompter_.ShowError(std::string("Falha na Pesquisa pelo Código - ") + e.what());
  }
}

void ItemQuery::edtProdutoExit() {
  const std::string descricao = util::Trim(DescriptionToSearch(produto, encontrado_));
  if (descricao.empty()) {
    foco_ = EntryField::Codigo;
    return;
  }
  try {
    const ProductSearch search(connection_, true);
    const std::pair<const char*, std::string> steps[] = {
        {"DESCRICAO", "%" + descricao}, {"REFERENCIA", descricao}, {"BARRAS", descricao}};
    // The first index that returns rows ends the search, even when the operator then chooses none
    // of them; the later ones are not tried.
    for (const auto& [index, text] : steps) {
      const db::ResultSet rows = search.Search(index, text);
      if (rows.Empty()) continue;
      std::optional<ProductRow> product = ProductRow::FromSearch(rows, 0);
      if (rows.RowCount() > 1) product = chooser_.Choose(rows, index, text);
      if (product) Mostrar(*product);
      return;
    }
    prompter_.ShowWarning(kProdutoNaoLocalizado);
    foco_ = EntryField::Produto;
  } catch (const std::exception& e) {
    prompter_.ShowError(std::string("Falha na Pesquisa pela Descrição - ") + e.what());
  }
}
