#pragma once
// Which of the spooler's printers a spooler port string names.
#include <string>
#include <string_view>
#include <vector>

namespace devices {

struct SpoolerPrinters {
  std::vector<std::string> names;  // in the spooler's order
  std::string defaultName;         // empty when the spooler has no default
};

// The index in `printers.names` of the printer "*", "RAW:*", "RAW:name" or "name" stands
// for: "*" the default printer (else the first one); a name matched exactly, ignoring case,
// else against the share name of a network printer ("\\server\share"). Raises "Erro Nenhuma
// impressora Padrão foi detectada" or "Impressora não encontrada [name]".
int ResolvePrinterIndex(const SpoolerPrinters& printers, std::string_view porta);
// The index of exactly `name` (ignoring case), -1 when absent.
int PrinterIndexOf(const std::vector<std::string>& names, std::string_view name);

}  // namespace devices
