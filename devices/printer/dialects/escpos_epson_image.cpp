// Pictures in dot columns (ESC * bands and the legacy logo of FS q) and the key codes of the
// logos stored in the printer.
#include <algorithm>

#include "devices/printer/dialects/escpos_epson.h"
#include "devices/printer/dialects/escpos_epson_bytes.h"
#include "devices/printer/pos_printer.h"
#include "imaging/raster.h"

namespace devices {

namespace {

using escpos::Byte;
using escpos::LE16;

// ESC * 33: bands of 24 dots, double density; 3 bytes per column.
constexpr int kBytesPorColunaBanda = 3;
constexpr int kEspacoBanda = 16;

int Bytes8(int dots) { return (dots + 7) / 8; }

}  // namespace

std::string ComandoImagemColunas(TZOViPosPrinter& printer, const std::string& rasterStr, int aWidth, bool pularLinha) {
  TZOViPosPrinterClass& dialeto = printer.PosPrinter();
  std::string result = dialeto.ComandoEspacoEntreLinhas(kEspacoBanda);
  for (const std::string& banda : imaging::RasterParaColunas(rasterStr, aWidth, kBytesPorColunaBanda)) {
    result += "\x1b*" + std::string(1, Byte(33)) + LE16(static_cast<std::uint32_t>(aWidth)) + banda;
    if (pularLinha) result += '\n';
  }
  return result + dialeto.ComandoEspacoEntreLinhas(printer.EspacoEntreLinhas());
}

std::uint8_t ConverterKeyCode(std::uint8_t keyCode) {
  return keyCode >= '0' && keyCode <= '9' ? static_cast<std::uint8_t>(keyCode - '0') : keyCode;
}

std::string ComandoGravarLogoFSq(const std::string& rasterStr, int aWidth, int aHeight, std::uint8_t keyCode) {
  if (keyCode != 1)
    throw EPosPrinterException("ZOViPosPrinter gravando Logo em modo Legado (FS q), somente aceita a posição \"1\"");
  // FS q counts both sides in bytes: x groups of 8 dots across, y groups of 8 dots down, then
  // x × 8 columns of y bytes each.
  const int bytesLargura = Bytes8(aWidth);
  const int bytesPorColuna = Bytes8(aHeight);
  std::string colunas;
  if (!rasterStr.empty() && aWidth > 0) {
    for (const std::string& banda : imaging::RasterParaColunas(rasterStr, aWidth, bytesPorColuna)) colunas += banda;
  }
  const std::size_t tamanho =
      static_cast<std::size_t>(std::max(bytesLargura, 0)) * static_cast<std::size_t>(std::max(bytesPorColuna, 0)) * 8;
  colunas.resize(tamanho, '\0');
  return "\x1cq" + std::string(1, Byte(1)) + LE16(static_cast<std::uint32_t>(bytesLargura)) +
         LE16(static_cast<std::uint32_t>(bytesPorColuna)) + colunas;
}

void ValidarKeyCode(int value, const std::string& nome) {
  if (value < 32 || value > 126) throw EPosPrinterException(nome + " deve estar entre 32 a 126");
}

}  // namespace devices
