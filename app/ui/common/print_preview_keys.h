#pragma once
// Qt's print preview printed from the keyboard: its print button has no key of its own and
// never takes the focus, so only a mouse could print. Ctrl+P prints, and the print button
// takes the focus as the preview shows, so Enter prints too.
#include <QPrintPreviewDialog>

void ImprimirPeloTeclado(QPrintPreviewDialog& preview);
