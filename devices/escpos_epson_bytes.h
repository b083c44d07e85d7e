#pragma once
// Parameter bytes of ESC/POS commands.
#include <cstdint>
#include <string>

namespace devices::escpos {

inline char Byte(int value) { return static_cast<char>(value & 0xFF); }

// Two bytes, low first.
inline std::string LE16(std::uint32_t value) { return {Byte(static_cast<int>(value)), Byte(static_cast<int>(value >> 8))}; }

// Four bytes, lowest first.
inline std::string LE32(std::uint32_t value) { return LE16(value & 0xFFFF) + LE16(value >> 16); }

}  // namespace devices::escpos
