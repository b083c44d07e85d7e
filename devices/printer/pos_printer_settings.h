#pragma once
// The receipt-printer settings file of the shop folder: "PosPrinter.ini", section
// [PosPrinter], keys Modelo (ordinal; a value outside the list is plain text), PaginaDeCodigo
// (ordinal, 2 = code page 850), Porta, Colunas (80, at most 255), LinhasPular (0, at most 255)
// and EspacoEntreLinhas (0).
#include <string>

#include "devices/printer/pos_printer.h"

namespace devices {

inline constexpr const char* kPosPrinterIni = "PosPrinter.ini";

// Deactivates the printer and applies the file's keys in that order; false, with nothing
// changed, when the file does not exist. A value out of its range raises
// EPosPrinterException naming the key, before anything is applied; the external model (13)
// raises "Nenhum Modelo Externo atribuído" unless the printer has one.
bool ConfigurePosPrinter(TZOViPosPrinter& printer, const std::string& shopFolder);

}  // namespace devices
