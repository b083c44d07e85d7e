/*
 * Hands the receipt's printer, painting function and parent window to the shared page preview.
 */
#include "app/ui/finish/danfce_preview.h"

#include "app/ui/common/page_preview.h"

void ShowDanfcePreview(QPrinter& printer, const std::function<void(QPrinter&)>& pintar,
                       const app::DialogParent& parent) {
  app::ShowPagePreview(printer, parent.Window(), pintar);
}
