#pragma once
// The status answers of the ESC/POS families that do not read status as Epson does: which
// bit of which byte of an answer reports which state.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "devices/printer/pos_printer_types.h"

namespace devices {

class TZOViPosPrinter;

// A bit of the answer's byte `byte` (0 = the first) that, set (or clear with `quandoLimpo`),
// reports `status`.
struct BitStatus {
  std::size_t byte;
  int bit;
  bool quandoLimpo;
  TZOViPosTipoStatus status;
};

// Sends `pedido`, reads an answer of `tamanho` bytes and adds the states its bits report. An
// answer shorter than `minimo` bytes raises "Leitura Status, retorno inválido"; a bit of a
// byte beyond a shorter answer reports nothing.
void LerBitsStatus(TZOViPosPrinter& printer, const std::string& pedido, std::uint8_t tamanho, std::size_t minimo,
                   std::span<const BitStatus> bits, TZOViPosPrinterStatus& status);

// Whether bit `bit` of the byte `value` is set.
constexpr bool BitLigado(int value, int bit) { return (value & (1 << bit)) != 0; }

}  // namespace devices
