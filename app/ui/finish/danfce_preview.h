#pragma once
// The DANFCe's preview on the screen (MostraPreview in the NFC-e settings): Qt's print
// preview dialog, from which the operator prints or closes it.
class QWidget;
class TZOViNFeDANFCeFortes;

void LigarVisualizacaoDANFCe(TZOViNFeDANFCeFortes& danfce, QWidget* parent);
