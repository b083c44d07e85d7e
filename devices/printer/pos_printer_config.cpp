/*
 * Out-of-range QR settings are pulled to the nearest bound as they are stored: error level 7
 * becomes 3.
 */
#include "devices/printer/pos_printer_config.h"

#include <algorithm>

namespace devices {

void TZOViConfigQRCode::SetTipo(int value) { tipo_ = std::clamp(value, 1, 2); }
void TZOViConfigQRCode::SetLarguraModulo(int value) { larguraModulo_ = std::clamp(value, 1, 16); }
void TZOViConfigQRCode::SetErrorLevel(int value) { errorLevel_ = std::clamp(value, 0, 3); }

}  // namespace devices
