/*
 * Remembers the printer's page before the preview opens and restores it on the target printer
 * before each painting.
 */
#include "app/ui/common/page_preview.h"

#include <QPageLayout>
#include <QPrintPreviewDialog>

#include "app/ui/common/print_preview_keys.h"

namespace app {

void ShowPagePreview(QPrinter& printer, QWidget* parent, const std::function<void(QPrinter&)>& pintar,
                     const QString& title) {
  QPrintPreviewDialog dialog(&printer, parent);
  if (!title.isEmpty()) dialog.setWindowTitle(title);
  // Copied up front, since the preview may change `printer` itself.
  const QPageLayout pagina = printer.pageLayout();
  const bool paginaInteira = printer.fullPage();
  // `pintar` is captured by reference, which holds because exec() blocks until the dialog closes.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&pintar, pagina, paginaInteira](QPrinter* destino) {
    destino->setFullPage(paginaInteira);
    destino->setPageLayout(pagina);
    pintar(*destino);
  });
  ImprimirPeloTeclado(dialog);
  dialog.exec();
}

}  // namespace app
