#pragma once
// A plain picture in memory: either 1 bit per pixel (an index into a two-colour palette,
// as in a monochrome BMP) or 24-bit RGB.
#include <array>
#include <cstdint>
#include <vector>

namespace imaging {

// A colour as the routines take it: red in the low byte, then green, then blue.
using Color = std::uint32_t;
constexpr Color kBlack = 0x000000;
constexpr Color kWhite = 0xFFFFFF;
constexpr Color RgbColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<Color>(red) | (static_cast<Color>(green) << 8) | (static_cast<Color>(blue) << 16);
}

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// The three components of a colour; the high byte is ignored.
constexpr Rgb SepararRGB(Color color) {
  return {static_cast<std::uint8_t>(color & 0xFF), static_cast<std::uint8_t>((color >> 8) & 0xFF),
          static_cast<std::uint8_t>((color >> 16) & 0xFF)};
}

// Trunc(0.3 R + 0.59 G + 0.11 B), computed exactly: a grey of level g has luminance g.
constexpr int Luminance(Color color) {
  const Rgb rgb = SepararRGB(color);
  return (30 * rgb.red + 59 * rgb.green + 11 * rgb.blue) / 100;
}

enum class PixelFormat { kMono, kRgb24 };

class Bitmap {
 public:
  // Larger pictures are refused, so that no header can ask for an unbounded allocation.
  static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;

  Bitmap() = default;
  // A white picture; the palette of a monochrome one is black (index 0) and white (index 1).
  // Negative sizes or more than kMaxPixels pixels raise EZOViImage.
  Bitmap(int width, int height, PixelFormat format);

  int Width() const { return width_; }
  int Height() const { return height_; }
  PixelFormat Format() const { return format_; }

  // (0, 0) is the top left pixel; a position outside the picture raises std::out_of_range.
  Color Pixel(int x, int y) const;
  // On a monochrome picture the pixel takes the palette entry nearer in luminance.
  void SetPixel(int x, int y, Color color);

  // Palette index (0 or 1) of a monochrome picture's pixel; std::logic_error on an RGB one.
  int Index(int x, int y) const;
  void SetIndex(int x, int y, int index);
  const std::array<Color, 2>& Palette() const { return palette_; }
  void SetPalette(const std::array<Color, 2>& palette) { palette_ = palette; }

 private:
  std::size_t Offset(int x, int y) const;
  void RequireMono() const;

  int width_ = 0;
  int height_ = 0;
  PixelFormat format_ = PixelFormat::kRgb24;
  std::array<Color, 2> palette_{kBlack, kWhite};
  std::vector<std::uint8_t> pixels_;  // rows top to bottom: one index or three bytes R, G, B per pixel
};

}  // namespace imaging
