/*
 * Keeps the pixels in one byte vector, row after row, and reaches them through Offset, which
 * checks the position and turns it into a byte index. Colour access works in both formats, through
 * the palette in a monochrome picture; index access first calls RequireMono.
 */
#include "imaging/bitmap.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "imaging/image_error.h"

namespace imaging {

namespace {

int BytesPerPixel(PixelFormat format) { return format == PixelFormat::kMono ? 1 : 3; }

}  // namespace

Bitmap::Bitmap(int width, int height, PixelFormat format) : width_(width), height_(height), format_(format) {
  // The product is taken in 64 bits, since 70000 x 70000 would overflow an int. A zero size is
  // accepted.
  if (width < 0 || height < 0 || std::int64_t{width} * height > kMaxPixels) throw InvalidSize(width, height);
  pixels_.assign(static_cast<std::size_t>(width) * height * BytesPerPixel(format),
                 format == PixelFormat::kMono ? 1 : 255);
}

std::size_t Bitmap::Offset(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    throw std::out_of_range("Pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") fora do Bitmap");
  // In an RGB picture 10 pixels wide, (3, 2) gives (2 * 10 + 3) * 3 = 69, the pixel's red byte.
  return (static_cast<std::size_t>(y) * width_ + x) * BytesPerPixel(format_);
}

void Bitmap::RequireMono() const {
  if (format_ != PixelFormat::kMono) throw std::logic_error("Bitmap RGB não tem índices de paleta");
}

Color Bitmap::Pixel(int x, int y) const {
  const std::size_t at = Offset(x, y);
  if (format_ == PixelFormat::kMono) return palette_[pixels_[at]];
  return RgbColor(pixels_[at], pixels_[at + 1], pixels_[at + 2]);
}

void Bitmap::SetPixel(int x, int y, Color color) {
  const std::size_t at = Offset(x, y);
  if (format_ == PixelFormat::kMono) {
    const int luminance = Luminance(color);
    // A tie goes to index 0. With the default palette, luminance 127 becomes black and 128 white.
    const bool nearerToSecond =
        std::abs(luminance - Luminance(palette_[1])) < std::abs(luminance - Luminance(palette_[0]));
    pixels_[at] = nearerToSecond ? 1 : 0;
    return;
  }
  const Rgb rgb = SepararRGB(color);
  pixels_[at] = rgb.red;
  pixels_[at + 1] = rgb.green;
  pixels_[at + 2] = rgb.blue;
}

int Bitmap::Index(int x, int y) const {
  RequireMono();
  return pixels_[Offset(x, y)];
}

void Bitmap::SetIndex(int x, int y, int index) {
  RequireMono();
  // Stores only 0 or 1, since Pixel uses the value unchecked as an index into the two-entry
  // palette.
  pixels_[Offset(x, y)] = index != 0 ? 1 : 0;
}

}  // namespace imaging
