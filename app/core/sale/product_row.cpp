/*
 * Turns a search row into the product the sale screen keeps, and maps a description field back to
 * searchable text.
 */
#include "app/core/sale/product_row.h"

#include "util/plain_text.h"

ProductRow ProductRow::FromSearch(const db::ResultSet& rows, std::size_t row) {
  ProductRow product;
  product.proId = static_cast<int>(rows(row, "PRO_ID").AsInteger());
  product.codInterno = rows(row, "PRO_COD_INTERNO").AsString();
  product.descricao = rows(row, "PRO_DESCRICAO").AsString();
  product.vlrVenda = rows(row, "PRO_VLR_VENDA").AsCurrency();
  product.vlrBalcao = rows(row, "PRO_VLR_BALCAO").AsCurrency();
  product.vlrCusto = rows(row, "PRO_VLR_CUSTO").AsDouble();
  product.qtdEstoque = rows(row, "PRO_QTD_ESTOQUE").AsDouble();
  return product;
}

std::string DescriptionToSearch(const std::string& shown, const std::optional<ProductRow>& found) {
  // The field is searched as shown when no product is held, when it already equals the stored
  // text, or when it was edited away from the one-line form.
  if (!found || shown == found->descricao || shown != util::OneLine(found->descricao)) return shown;
  return found->descricao;
}
