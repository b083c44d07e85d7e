#pragma once
// Printer raster data, ASCII art and column bands.
//
// Raster: rows top to bottom, Ceil(width / 8) bytes per row, the most significant bit the
// leftmost dot, 1 a printed dot. ASCII art: one line per row, "1" a printed dot, "0" a blank
// one. Column bands: the picture cut into bands of a multiple of 8 dot rows; each band holds,
// for each dot column from left to right, its rows top to bottom packed 8 rows per byte, the
// most significant bit topmost.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/bitmap.h"

namespace imaging {

struct Raster {
  int width = 0;     // dots per row
  int height = 0;    // rows
  std::string data;  // height × Ceil(width / 8) bytes
};

struct ColumnBands {
  int width = 0;                   // length of the first line of the art
  int height = 0;                  // lines of the art
  std::vector<std::string> bands;  // top to bottom
};

// One line of Ceil(width / 8) × 8 characters per whole row of the raster (bytes of an
// incomplete last row are dropped). A width below 1 raises EZOViImage.
std::vector<std::string> RasterStrToAscII(std::string_view raster, int width, bool Inverter);

// The width is the length of the first line and every row holds Ceil(width / 8) bytes: a
// shorter line counts as blank on the right, characters of a longer one beyond those bytes
// are left out. Only "1" is a printed dot.
Raster AsciiParaRaster(const std::vector<std::string>& lines);

// Bands of `bytesPerColumn` × 8 rows; 0, or a picture with fewer lines than that number,
// gives one band for the whole picture.
ColumnBands AsciiParaColunas(const std::vector<std::string>& lines, int bytesPerColumn);
std::vector<std::string> RasterParaColunas(std::string_view raster, int width, int bytesPerColumn);

// A 1-bit bitmap goes through its BMP form (BmpMonocromaticoParaRaster, always inverted,
// width rounded up to whole bytes). Any other: a dot is 1 when the pixel's luminance
// (see Luminance) is above `threshold`, negated when `Inverter`.
Raster BitmapParaRaster(const Bitmap& bitmap, bool Inverter, std::uint8_t threshold);

}  // namespace imaging
