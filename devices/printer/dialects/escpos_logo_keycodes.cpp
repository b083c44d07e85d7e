/*
 * Interprets the two key-code bytes of a logo for dialects with their own numbering: one function
 * turns them into a number, the other refuses whatever is not the legacy pair.
 */
#include "devices/printer/dialects/escpos_logo_keycodes.h"

#include <algorithm>

#include "devices/printer/pos_printer_config.h"
#include "util/strings.h"

namespace devices {

int KeyCodesComoNumero(const TZOViConfigLogo& logo, int padrao) {
  const std::string texto = util::Trim(std::string{static_cast<char>(logo.KeyCode1), static_cast<char>(logo.KeyCode2)});
  // The empty check matters: all_of accepts an empty text, and stoi would then throw.
  if (texto.empty() || !std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return padrao;
  return std::stoi(texto);
}

void ExigirKeyCodesLegado(const TZOViConfigLogo& logo, const std::string& modelo) {
  // Raw byte values are compared, so the character "1" (49) is refused.
  if (logo.KeyCode1 != 1 || logo.KeyCode2 != 0)
    throw EPosPrinterException(modelo + " apenas aceitas KeyCode1=1, KeyCode2=0");
}

}  // namespace devices
