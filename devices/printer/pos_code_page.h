#pragma once
// The printer's code pages: the printer takes UTF-8 text and sends it in the page it is set
// to. A character the page lacks becomes "?". Without a page (pcNone) the accented letters
// fold to plain ASCII and every byte other than backspace, LF, CR and 32-126 becomes a
// blank, so raw control bytes inside the text are lost.
#include <string>
#include <string_view>

#include "devices/printer/pos_printer_types.h"

namespace devices {

std::string CodificarPaginaCodigo(std::string_view utf8, TZOViPosPaginaCodigo pagina);

}  // namespace devices
