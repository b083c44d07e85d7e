/*
 * Turns a spooler port string into an index into the list of printer names. "*" goes to the
 * default printer; other text is tried against whole names, then against the share part of network
 * names.
 */
#include "devices/ports/printer_resolution.h"

#include "devices/ports/device_error.h"
#include "util/strings.h"

namespace devices {

namespace {

// The share of "\\server\share", or empty for a name of another form.
std::string_view ShareName(std::string_view name) {
  if (!name.starts_with("\\\\")) return {};
  // The search starts after the two leading backslashes: in "\\srv\hp" it stops at index 5, so the
  // share is "hp".
  const auto slash = name.find('\\', 2);
  return slash == std::string_view::npos ? std::string_view{} : name.substr(slash + 1);
}

}  // namespace

int PrinterIndexOf(const std::vector<std::string>& names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (util::SameText(names[i], name)) return static_cast<int>(i);
  }
  return -1;
}

int ResolvePrinterIndex(const SpoolerPrinters& printers, std::string_view porta) {
  std::string_view name = porta;
  // substr stops at the end of a text shorter than four characters, so a short name passes through
  // whole.
  if (util::UpperCase(name.substr(0, 4)) == "RAW:") name.remove_prefix(4);
  if (name == "*") {
    const int byDefault = PrinterIndexOf(printers.names, printers.defaultName);
    if (byDefault >= 0) return byDefault;
    if (printers.names.empty()) throw DeviceError("Erro Nenhuma impressora Padrão foi detectada");
    return 0;
  }
  const int exact = PrinterIndexOf(printers.names, name);
  if (exact >= 0) return exact;
  // This second pass runs only after the whole list failed to match, so a printer named "hp" wins
  // over an earlier "\\srv\hp".
  for (std::size_t i = 0; i < printers.names.size(); ++i) {
    const std::string_view share = ShareName(printers.names[i]);
    if (!share.empty() && util::SameText(share, name)) return static_cast<int>(i);
  }
  throw DeviceError("Impressora não encontrada [" + std::string(name) + "]");
}

}  // namespace devices
