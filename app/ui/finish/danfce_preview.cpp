#include "app/ui/finish/danfce_preview.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

#include "nfe/danfce/danfce_fortes.h"

void LigarVisualizacaoDANFCe(TZOViNFeDANFCeFortes& danfce, QWidget* parent) {
  danfce.OnPreview = [parent](QPrinter& printer, const std::function<void(QPrinter&)>& pintar) {
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&pintar](QPrinter* destino) { pintar(*destino); });
    dialog.exec();
  };
}
