/*
 * Converts between packed raster bytes, ASCII lines, column bands and bitmaps. ASCII lines are the
 * middle form: RasterParaColunas unpacks the raster into lines and AsciiParaColunas packs them
 * again by column. Both packers read through DotAt, which supplies blanks beyond the end of a line
 * or of the picture, so they can walk whole bytes without checking lengths. BitmapParaRaster sends
 * one-bit bitmaps through the BMP form and thresholds other pixels itself.
 */
#include "imaging/raster.h"

#include "imaging/bmp_file.h"
#include "imaging/bmp_raster.h"
#include "imaging/image_error.h"

namespace imaging {

namespace {

// Rounds up, so 13 dots need (13 + 7) / 8 = 2 bytes.
std::size_t BytesPerRow(std::size_t width) { return (width + 7) / 8; }

char DotAt(const std::vector<std::string>& lines, std::size_t row, std::size_t column) {
  if (row >= lines.size() || column >= lines[row].size()) return '0';
  return lines[row][column];
}

}  // namespace

std::vector<std::string> RasterStrToAscII(std::string_view raster, int width, bool Inverter) {
  if (width < 1) throw EZOViImage("RasterStrToAscII: AWidth é obrigatório");
  const std::size_t rowBytes = BytesPerRow(static_cast<std::size_t>(width));
  std::vector<std::string> lines;
  for (std::size_t start = 0; start + rowBytes <= raster.size(); start += rowBytes) {
    std::string line;
    line.reserve(rowBytes * 8);
    for (std::size_t i = start; i < start + rowBytes; ++i) {
      // The complement is taken on a promoted int; the cast keeps its low 8 bits.
      const auto byte = static_cast<unsigned char>(Inverter ? ~raster[i] : raster[i]);
      for (int bit = 7; bit >= 0; --bit) line += ((byte >> bit) & 1) != 0 ? '1' : '0';
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

Raster AsciiParaRaster(const std::vector<std::string>& lines) {
  Raster raster;
  raster.height = static_cast<int>(lines.size());
  if (lines.empty()) return raster;
  raster.width = static_cast<int>(lines.front().size());
  const std::size_t rowBytes = BytesPerRow(lines.front().size());
  raster.data.reserve(rowBytes * lines.size());
  for (std::size_t row = 0; row < lines.size(); ++row) {
    for (std::size_t i = 0; i < rowBytes; ++i) {
      unsigned char byte = 0;
      // The first character lands in the top bit: "101" gives 0x80 | 0x20 = 0xA0.
      for (std::size_t bit = 0; bit < 8; ++bit)
        if (DotAt(lines, row, i * 8 + bit) == '1') byte = static_cast<unsigned char>(byte | (0x80 >> bit));
      raster.data += static_cast<char>(byte);
    }
  }
  return raster;
}

ColumnBands AsciiParaColunas(const std::vector<std::string>& lines, int bytesPerColumn) {
  ColumnBands result;
  result.height = static_cast<int>(lines.size());
  if (lines.empty()) return result;
  result.width = static_cast<int>(lines.front().size());
  // Rounded up to whole bytes, while result.width keeps the line length: 13 characters give 16
  // columns.
  const std::size_t columns = BytesPerRow(lines.front().size()) * 8;
  // With 20 lines and 0 requested, (20 + 7) / 8 = 3 bytes per column make one band of 24 rows, the
  // last 4 blank.
  if (bytesPerColumn <= 0 || result.height < bytesPerColumn) bytesPerColumn = (result.height + 7) / 8;
  const std::size_t bandRows = static_cast<std::size_t>(bytesPerColumn) * 8;
  // 30 lines at 3 bytes per column give bands starting at rows 0 and 24; the second ends in 18
  // blank rows.
  for (std::size_t top = 0; top < lines.size(); top += bandRows) {
    std::string band;
    band.reserve(columns * static_cast<std::size_t>(bytesPerColumn));
    for (std::size_t column = 0; column < columns; ++column) {
      for (std::size_t group = top; group < top + bandRows; group += 8) {
        unsigned char byte = 0;
        for (std::size_t bit = 0; bit < 8; ++bit)
          if (DotAt(lines, group + bit, column) == '1') byte = static_cast<unsigned char>(byte | (0x80 >> bit));
        band += static_cast<char>(byte);
      }
    }
    result.bands.push_back(std::move(band));
  }
  return result;
}

std::vector<std::string> RasterParaColunas(std::string_view raster, int width, int bytesPerColumn) {
  return AsciiParaColunas(RasterStrToAscII(raster, width, false), bytesPerColumn).bands;
}

Raster BitmapParaRaster(const Bitmap& bitmap, bool Inverter, std::uint8_t threshold) {
  // The threshold and Inverter have no effect on this path. WriteBmp stores rows bottom-up with a
  // positive height, the only order the BMP reader accepts.
  if (bitmap.Format() == PixelFormat::kMono) return BmpMonocromaticoParaRaster(WriteBmp(bitmap), true);
  Raster raster{bitmap.Width(), bitmap.Height(), {}};
  const std::size_t rowBytes = BytesPerRow(static_cast<std::size_t>(bitmap.Width()));
  raster.data.assign(rowBytes * static_cast<std::size_t>(bitmap.Height()), '\0');
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      // The inequality acts as an exclusive or. The comparison is strict: with threshold 128, a
      // luminance of 128 gives 0, or 1 when inverted.
      const bool dot = (Luminance(bitmap.Pixel(x, y)) > threshold) != Inverter;
      if (dot) {
        char& byte = raster.data[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x) / 8];
        byte = static_cast<char>(byte | (0x80 >> (x % 8)));
      }
    }
  }
  return raster;
}

}  // namespace imaging
