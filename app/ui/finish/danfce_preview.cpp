#include "app/ui/finish/danfce_preview.h"

#include <QPageLayout>
#include <QPrintPreviewDialog>

#include "app/ui/common/print_preview_keys.h"

void ShowDanfcePreview(QPrinter& printer, const std::function<void(QPrinter&)>& pintar,
                       const app::DialogParent& parent) {
  QPrintPreviewDialog dialog(&printer, parent.Window());
  // The print dialog behind the preview's print button gives the printer it chose (a
  // printer or "print to file") that printer's default paper: every painting goes back to
  // the roll's width and the receipt's length, as a direct print has them.
  const QPageLayout rolo = printer.pageLayout();
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&pintar, rolo](QPrinter* destino) {
    destino->setFullPage(true);
    destino->setPageLayout(rolo);
    pintar(*destino);
  });
  ImprimirPeloTeclado(dialog);
  dialog.exec();
}
