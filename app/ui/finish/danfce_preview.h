#pragma once
// The DANFCe's preview on the screen (MostraPreview in the NFC-e settings): Qt's print
// preview dialog over the window of `parent`, from which the operator prints (also by
// Ctrl+P, or Enter on its print button) or closes it.
// `pintar` paints the document on the printer the dialog hands it, always on the page of
// `printer` (the roll's width and the receipt's length), whatever printer or file the print
// dialog chose (app::ShowPagePreview); the wiring unit makes this the DANFCe report's preview.
#include <QPrinter>
#include <functional>

#include "app/ui/common/dialog_parent.h"

void ShowDanfcePreview(QPrinter& printer, const std::function<void(QPrinter&)>& pintar,
                       const app::DialogParent& parent);
