/*
 * Assembles a BMP from a BmpLayout: headers, masks, palette, then rows, with sizes and offsets
 * derived from the parts given. The patch functions overwrite a field in place and leave related
 * fields unchanged, which lets a test make a header that contradicts its contents.
 */
#include "imaging/tests/bmp_builder.h"

namespace imaging::fixtures {

namespace {

void Append(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string BuildBmp(const BmpLayout& layout) {
  const std::size_t stride = (static_cast<std::size_t>(layout.width) * layout.bitsPerPixel + 31) / 32 * 4;
  std::string pixels;
  // A row must not be longer than the stride, or the unsigned subtraction wraps. The non-zero
  // filler makes padding mistaken for pixels show up.
  for (const std::string& row : layout.rows) pixels += row + std::string(stride - row.size(), '\xAB');
  // Two palette colours and no masks give 54 + 8 = 62.
  const std::uint32_t dataOffset = static_cast<std::uint32_t>(54 + 4 * layout.masks.size() + 4 * layout.palette.size());

  std::string bmp = "BM";
  Append(bmp, dataOffset + static_cast<std::uint32_t>(pixels.size()), 4);
  Append(bmp, 0, 4);
  Append(bmp, dataOffset, 4);
  Append(bmp, 40, 4);
  Append(bmp, static_cast<std::uint32_t>(layout.width), 4);
  Append(bmp, static_cast<std::uint32_t>(layout.height), 4);
  Append(bmp, 1, 2);
  Append(bmp, layout.bitsPerPixel, 2);
  Append(bmp, layout.compression, 4);
  Append(bmp, static_cast<std::uint32_t>(pixels.size()), 4);
  Append(bmp, 2835, 4);
  Append(bmp, 2835, 4);
  Append(bmp, static_cast<std::uint32_t>(layout.palette.size()), 4);
  Append(bmp, 0, 4);
  for (std::uint32_t mask : layout.masks) Append(bmp, mask, 4);
  for (Color color : layout.palette) {
    const Rgb rgb = SepararRGB(color);
    // Red and blue are swapped so that the low byte, written first, is blue.
    Append(bmp, RgbColor(rgb.blue, rgb.green, rgb.red), 4);
  }
  return bmp + pixels;
}

void PatchLe16(std::string& bmp, std::size_t offset, std::uint16_t value) {
  bmp[offset] = static_cast<char>(value & 0xFF);
  bmp[offset + 1] = static_cast<char>(value >> 8);
}

void PatchLe32(std::string& bmp, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bmp[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace imaging::fixtures
