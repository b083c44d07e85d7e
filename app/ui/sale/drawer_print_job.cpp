/*
 * Prints one empty page through QPagedPaintDevice, so the PDF file and the default printer get the
 * same size and margins.
 */
#include "app/ui/sale/drawer_print_job.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <memory>
#include <stdexcept>

#include "app/ui/common/default_printer.h"

namespace app {

namespace {

// One page, nothing painted on it.
void PrintBlankPage(QPagedPaintDevice& device) {
  // The layout is set before the painter begins, so that it applies to the first page.
  device.setPageSize(QPageSize(QSizeF(85, 10), QPageSize::Millimeter, "Gaveta 85 x 10 mm"));
  device.setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
  QPainter painter;
  if (!painter.begin(&device)) throw std::runtime_error("Falha ao iniciar a impressão da gaveta");
  painter.end();
}

}  // namespace

// A named file wins, and no printer is then looked up.
void QtDrawerPrintJob::Imprimir() {
  if (!pdf_.empty()) {
    QPdfWriter writer(QString::fromStdString(pdf_));
    writer.setTitle("Gaveta");
    PrintBlankPage(writer);
    return;
  }
  PrintBlankPage(*ImpressoraPadrao("Gaveta"));
}

}  // namespace app
