// The dialect of each printer model, the one place of the component that names the dialects.
// ppTexto, and any value outside the list, prints as plain text.
#include "devices/printer/dialects/escpos_bematech.h"
#include "devices/printer/dialects/escpos_custom.h"
#include "devices/printer/dialects/escpos_daruma.h"
#include "devices/printer/dialects/escpos_datecs.h"
#include "devices/printer/dialects/escpos_diebold.h"
#include "devices/printer/dialects/escpos_elgin.h"
#include "devices/printer/dialects/escpos_epson.h"
#include "devices/printer/dialects/escpos_epson_p2.h"
#include "devices/printer/dialects/escpos_gprinter.h"
#include "devices/printer/dialects/escpos_star.h"
#include "devices/printer/dialects/escpos_sunmi.h"
#include "devices/printer/dialects/escpos_zjiang.h"
#include "devices/printer/pos_printer.h"

namespace devices {

// Creates a new dialect object for the model and hands its ownership to the caller. The dialect
// receives this printer by reference, so it must not outlive it. A new model needs a case here;
// without one it raises no error and falls through to plain text.
std::unique_ptr<TZOViPosPrinterClass> TZOViPosPrinter::CriarDialeto(TZOViPosPrinterModelo modelo) {
  switch (modelo) {
    case ppEscPosEpson: return std::make_unique<TZOViEscPosEpson>(*this);
    case ppEscBematech: return std::make_unique<TZOViEscBematech>(*this);
    case ppEscDaruma: return std::make_unique<TZOViEscDaruma>(*this);
    // This model has no class of its own name: it is served by the Elgin dialect.
    case ppEscVox: return std::make_unique<TZOViEscElgin>(*this);
    case ppEscDiebold: return std::make_unique<TZOViEscDiebold>(*this);
    case ppEscEpsonP2: return std::make_unique<TZOViEscEpsonP2>(*this);
    case ppCustomPos: return std::make_unique<TZOViEscCustomPos>(*this);
    case ppEscPosStar: return std::make_unique<TZOViEscPosStar>(*this);
    case ppEscZJiang: return std::make_unique<TZOViEscZJiang>(*this);
    case ppEscGPrinter: return std::make_unique<TZOViEscGPrinter>(*this);
    case ppEscDatecs: return std::make_unique<TZOViEscDatecs>(*this);
    case ppEscSunmi: return std::make_unique<TZOViEscSunmi>(*this);
    default: break;
  }
  // The base class is used directly here, with no dialect on top of it.
  auto texto = std::make_unique<TZOViPosPrinterClass>(*this);
  // Both ratios become 1.0 because plain text has no narrower or wider font: 48 columns count as
  // 48 wherever a ratio is applied.
  texto->RazaoColunaFonte() = {1.0, 1.0};
  return texto;
}

}  // namespace devices
