#pragma once
// The key codes of a logo stored in the printer, as the dialects other than Epson's read
// them.
#include <string>

namespace devices {

struct TZOViConfigLogo;

// The two key codes read together as a decimal number ("1" and "2" are 12), blanks around
// it allowed; `padrao` when they are not one.
int KeyCodesComoNumero(const TZOViConfigLogo& logo, int padrao);

// Raises `modelo` + " apenas aceitas KeyCode1=1, KeyCode2=0" unless the key codes select the
// legacy logo in position 1.
void ExigirKeyCodesLegado(const TZOViConfigLogo& logo, const std::string& modelo);

}  // namespace devices
