// The dialect of each printer model. A model whose dialect is not built in prints as plain
// text, as does any value outside the list.
#include "devices/escpos_epson.h"
#include "devices/pos_printer.h"

namespace devices {

std::unique_ptr<TZOViPosPrinterClass> TZOViPosPrinter::CriarDialeto(TZOViPosPrinterModelo modelo) {
  switch (modelo) {
    case ppEscPosEpson: return std::make_unique<TZOViEscPosEpson>(*this);
    default: break;
  }
  auto texto = std::make_unique<TZOViPosPrinterClass>(*this);
  texto->RazaoColunaFonte() = {1.0, 1.0};
  return texto;
}

}  // namespace devices
