/*
 * Turns the rows of a product search into report lines and renders these as CSV or as an HTML
 * page. FromRows copies the values out of the result set, so both exports work from the report
 * alone and run no query. They share its headings and its money format, but only the HTML page
 * carries the count.
 */
#include "app/core/registers/product_list_report.h"

#include "util/number_format.h"
#include "util/strings.h"
#include "util/xml_text.h"

namespace app {

namespace {

// A CSV field: quoted, with its quotes doubled, so ";" and line breaks in a description stay inside it.
std::string CsvField(const std::string& text) { return "\"" + util::ReplaceAll(text, "\"", "\"\"") + "\""; }

// Codes and descriptions come from the database and pass through here before they enter the
// markup; the title, the headings, the count and the money values go in as they are.
std::string Html(const std::string& text) { return util::ConverterEntidadesXML(text, false, true); }

}  // namespace

// The rows must carry these three columns, as those of TdmProduto::Pesquisar do.
ProductListReport ProductListReport::FromRows(const db::ResultSet& tblProduto) {
  ProductListReport report;
  for (std::size_t i = 0; i < tblProduto.RowCount(); ++i) {
    report.linhas.push_back({tblProduto(i, "PRO_COD_INTERNO").AsString(), tblProduto(i, "PRO_DESCRICAO").AsString(),
                             tblProduto(i, "PRO_VLR_VENDA").AsCurrency()});
  }
  return report;
}

std::string ProductListReport::Contagem() const { return "Total de produtos: " + std::to_string(linhas.size()); }

std::string ProductListReport::Valor(util::Currency venda) { return util::FormatMoneyBR(venda, 2); }

std::string ProductListCsv(const ProductListReport& report) {
  std::string csv;
  // An empty string marks the first heading, which gets no separator: "ID;PRODUTO;VENDA". The "ID"
  // column holds the internal code, not PRO_ID.
  for (const char* coluna : ProductListReport::kColunas) csv += std::string(csv.empty() ? "" : ";") + coluna;
  csv += "\r\n";
  for (const ProductListLine& linha : report.linhas) {
    // The value needs no quotes: in "1.234,50" the comma is no separator, as fields are split by
    // ";".
    csv +=
        CsvField(linha.codigo) + ";" + CsvField(linha.descricao) + ";" + ProductListReport::Valor(linha.venda) + "\r\n";
  }
  return csv;
}

std::string ProductListHtml(const ProductListReport& report) {
  std::string html = "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                     std::string(ProductListReport::kTitulo) + "</title>\n</head>\n<body>\n<h1>" +
                     ProductListReport::kTitulo +
                     "</h1>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr>";
  for (const char* coluna : ProductListReport::kColunas) html += std::string("<th>") + coluna + "</th>";
  html += "</tr>\n";
  for (const ProductListLine& linha : report.linhas) {
    html += "<tr><td>" + Html(linha.codigo) + "</td><td>" + Html(linha.descricao) + "</td><td align=\"right\">" +
            ProductListReport::Valor(linha.venda) + "</td></tr>\n";
  }
  html += "</table>\n<p>" + report.Contagem() + "</p>\n</body>\n</html>\n";
  return html;
}

}  // namespace app
