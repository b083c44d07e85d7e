#pragma once
// The product list report (TFrm_Lista_Impressao_Produto) without its painting: one line per
// product of the register's list as last searched (internal code, description, sale value),
// the count of products under the column, and the two text exports of the report: a
// spreadsheet (";"-separated CSV, as a pt-BR spreadsheet opens it) and an HTML page.
#include <string>
#include <vector>

#include "app/db/db_result_set.h"
#include "util/currency.h"

namespace app {

struct ProductListLine {
  std::string codigo;     // PRO_COD_INTERNO
  std::string descricao;  // PRO_DESCRICAO
  util::Currency venda;   // PRO_VLR_VENDA
};

struct ProductListReport {
  static constexpr const char* kTitulo = "LISTA DE PRODUTOS";
  static constexpr const char* kColunas[] = {"ID", "PRODUTO", "VENDA"};

  std::vector<ProductListLine> linhas;

  // The lines of the rows of tblProduto, in their order.
  static ProductListReport FromRows(const db::ResultSet& tblProduto);
  // The text of the count under the column.
  std::string Contagem() const;
  // The sale value as the report shows it: "#,##0.00" the pt-BR way.
  static std::string Valor(util::Currency venda);
};

std::string ProductListCsv(const ProductListReport& report);
std::string ProductListHtml(const ProductListReport& report);

}  // namespace app
