#pragma once
// Parameter bytes of ESC/POS commands.
#include <cstddef>
#include <cstdint>
#include <string>

#include "devices/printer/pos_printer_types.h"

namespace devices::escpos {

inline char Byte(int value) { return static_cast<char>(value & 0xFF); }

// Two bytes, low first.
inline std::string LE16(std::uint32_t value) {
  return {Byte(static_cast<int>(value)), Byte(static_cast<int>(value >> 8))};
}

// The length of QR-code data, counted in two bytes, low first; a length the two bytes cannot
// hold raises "QRCode muito grande" (the printer would take the rest of the data for commands).
inline std::string LE16QrCode(std::size_t length) {
  if (length > 0xFFFF) throw EPosPrinterException("QRCode muito grande");
  return LE16(static_cast<std::uint32_t>(length));
}

// Four bytes, lowest first.
inline std::string LE32(std::uint32_t value) { return LE16(value & 0xFFFF) + LE16(value >> 16); }

}  // namespace devices::escpos
