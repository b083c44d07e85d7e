#pragma once
// Readers of laid-out and printed receipts.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "nfe/danfce/report_layout.h"
#include "nfe/danfce/tests/danfce_fixtures.h"

namespace nfe_test {

// The control `item` of band `banda`; null when the band or the control is not printed.
const nfe::ReportItem* Controle(const nfe::ReportLayout& layout, const std::string& banda, const std::string& item);
// Its text, "(ausente)" when it is not printed.
std::string TextoDe(const nfe::ReportLayout& layout, const std::string& banda, const std::string& item);
std::vector<std::string> NomesDasBandas(const nfe::ReportLayout& layout);

// A fixed-pitch measure: every character `largura` px wide, lines 12 px high.
class MedidaFixa : public nfe::TextMeasure {
 public:
  explicit MedidaFixa(double largura) : largura_(largura) {}
  double Width(std::string_view text, const nfe::ReportFont& font) const override;
  double LineHeight(const nfe::ReportFont&) const override { return 12; }

 private:
  double largura_;
};

// The text of a PDF as pdftotext lays it out (-layout), with its exit status checked.
std::string TextoDoPdf(const std::string& arquivo);
// Width and height in points of the first page, and the count of pages, as pdfinfo
// reports them.
struct TamanhoDaPagina {
  double largura = 0;
  double altura = 0;
  int paginas = 0;
};
TamanhoDaPagina PaginaDoPdf(const std::string& arquivo);
// Each page's height in points and how far down its text reaches, as pdftotext -bbox reads
// them.
struct AlturaDaPagina {
  double pagina = 0;
  double texto = 0;
};
std::vector<AlturaDaPagina> AlturasDasPaginas(const std::string& arquivo);
// What zbarimg decodes (--raw) from the PDF's first page rendered at 300 dpi by pdftoppm.
std::string QRCodeDoPdf(const std::string& arquivo);
// The faces of the fonts in the PDF as pdffonts lists them, without the subset prefix,
// each followed by " embutida" when it is embedded; in name order.
std::vector<std::string> FontesDoPdf(const std::string& arquivo);

// Whether `trechos` stand in `texto` in this order; names the first one out of place.
::testing::AssertionResult NaOrdem(const std::string& texto, const std::vector<std::string>& trechos);

}  // namespace nfe_test
