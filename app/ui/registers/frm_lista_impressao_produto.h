#pragma once
// The product list report (TFrm_Lista_Impressao_Produto): on each A4 page the title, the page
// number and the column header ("ID", "PRODUTO", "VENDA"), one line per product, and after
// the last line the count of products. Its preview (rlrLista_Impressao_Produto) prints it
// or exports it as PDF, spreadsheet (CSV) or HTML to a file the operator names.
#include <QDialog>
#include <QPagedPaintDevice>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <string>

#include "app/core/common/error_log.h"
#include "app/core/registers/product_list_report.h"
#include "app/core/registers/register_dialogs.h"
#include "app/ui/common/dialog_parent.h"
#include "app/ui/common/form_binding.h"
#include "app/ui/registers/file_chooser.h"

namespace app {

// Paints the report on `device`, a page at a time.
void PaintProductList(QPagedPaintDevice& device, const ProductListReport& relatorio);
// The report as an A4 PDF file.
void SalvarProductListPdf(const ProductListReport& relatorio, const std::string& arquivo);

}  // namespace app

class TFrm_Lista_Impressao_Produto : public QDialog {
 public:
  TFrm_Lista_Impressao_Produto(const app::ProductListReport& relatorio, app::FileChooser& arquivos, ErrorLog& errorLog,
                               QWidget* parent = nullptr);

  QPrintPreviewWidget* rlrLista_Impressao_Produto;
  QPushButton* btnImprimir;
  QPushButton* btnPdf;
  QPushButton* btnPlanilha;
  QPushButton* btnHtml;
  QPushButton* btnFechar;

 private:
  // Asks for the file and writes it with `gravar`; nothing when the operator cancelled.
  void Exportar(const char* titulo, const char* filtro, const char* extensao,
                const std::function<void(const std::string&)>& gravar);

  const app::ProductListReport& relatorio_;
  app::FileChooser& arquivos_;
  QPrinter printer_;
  app::FormBinding binding_;
};

namespace app {

// The report's preview as the product register opens it.
class QtProductReportDialog : public ProductReportDialog {
 public:
  QtProductReportDialog(ErrorLog& errorLog, const DialogParent& parent, FileChooser& arquivos)
      : errorLog_(errorLog), parent_(parent), arquivos_(arquivos) {}
  void Executar(const ProductListReport& relatorio) override;

 private:
  ErrorLog& errorLog_;
  const DialogParent& parent_;
  FileChooser& arquivos_;
};

}  // namespace app
