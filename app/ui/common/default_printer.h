#pragma once
// The system's default printer, where the checkout's paper jobs go (the ticket, the
// withdrawal slip, the closing report, the drawer's blank job).
#include <QPrinter>
#include <QString>
#include <memory>

namespace app {

// A high-resolution printer on the default printer, its job named `documento`. Throws
// std::runtime_error("Nenhuma impressora padrão instalada") when there is none.
std::unique_ptr<QPrinter> ImpressoraPadrao(const QString& documento);

}  // namespace app
