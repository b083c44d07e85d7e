#include "app/ui/finish/danfce_preview.h"

#include <QPrintPreviewDialog>

void ShowDanfcePreview(QPrinter& printer, const std::function<void(QPrinter&)>& pintar,
                       const app::DialogParent& parent) {
  QPrintPreviewDialog dialog(&printer, parent.Window());
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&pintar](QPrinter* destino) { pintar(*destino); });
  dialog.exec();
}
