/*
 * Converts BMP files held in memory to a Bitmap and back. ReadBmp parses the header, then
 * CheckHeader refuses what the later steps cannot handle; the row loop relies on those checks,
 * because ByteAt and the little-endian readers do no bounds checking. One-bit files keep their
 * palette indices, while the other depths go through PixelDecoder, which finds a colour by
 * palette, by masks or straight from the bytes. WriteBmp computes its offsets and sizes first, so
 * they must agree with the bytes it then appends.
 */
#include "imaging/bmp_file.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "imaging/bmp_header.h"
#include "imaging/image_error.h"

namespace imaging {

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kPixelsPerMetre = 2835;  // 72 dots per inch

// Rounds a row up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
// words, so 12 bytes.
std::int64_t RowStride(std::int64_t width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

std::uint8_t ByteAt(std::string_view row, std::int64_t i) { return static_cast<std::uint8_t>(row[i]); }

// One colour component of a 16- or 32-bit pixel, selected by its mask and scaled to 0..255.
class Channel {
 public:
  // The lowest set bit of the mask gives the shift and the shifted mask the largest value: 0x7C00
  // gives 10 and 31. A zero mask is handled apart because countr_zero would return 32, and
  // shifting a 32-bit value by 32 is undefined.
  explicit Channel(std::uint32_t mask)
      : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask)), max_(mask >> shift_) {}
  std::uint8_t Of(std::uint32_t pixel) const {
    if (max_ == 0) return 0;
    // Value 16 of a 5-bit channel becomes 16 * 255 / 31 = 131. The product is taken in 64 bits
    // because a wide mask could overflow 32.
    return static_cast<std::uint8_t>(std::uint64_t{(pixel & mask_) >> shift_} * 255 / max_);
  }

 private:
  // The initialiser of max_ uses shift_, and that of shift_ comes after mask_, so this declaration
  // order must stay.
  std::uint32_t mask_;
  int shift_;
  std::uint32_t max_;
};

// The colour of a pixel of a row of 4 to 32 bits per pixel.
class PixelDecoder {
 public:
  PixelDecoder(int bitsPerPixel, std::vector<Color> palette, std::uint32_t red, std::uint32_t green, std::uint32_t blue)
      : bits_(bitsPerPixel), palette_(std::move(palette)), red_(red), green_(green), blue_(blue) {}

  Color ColorAt(std::string_view row, std::int64_t x) const {
    switch (bits_) {
      // The high half of the byte is the left pixel: 0x3A gives index 3 for even x and 10 for odd
      // x.
      case 4: return FromPalette((ByteAt(row, x / 2) >> (x % 2 == 0 ? 4 : 0)) & 0x0F);
      case 8: return FromPalette(ByteAt(row, x));
      case 16: return FromMasks(ReadLe16(row, x * 2));
      case 24: return RgbColor(ByteAt(row, x * 3 + 2), ByteAt(row, x * 3 + 1), ByteAt(row, x * 3));
      default: return FromMasks(ReadLe32(row, x * 4));
    }
  }

 private:
  // An index beyond the palette shows black.
  Color FromPalette(std::size_t index) const { return index < palette_.size() ? palette_[index] : kBlack; }
  Color FromMasks(std::uint32_t pixel) const { return RgbColor(red_.Of(pixel), green_.Of(pixel), blue_.Of(pixel)); }

  int bits_;
  std::vector<Color> palette_;
  Channel red_, green_, blue_;
};

struct Masks {
  std::uint32_t red, green, blue;
};

Masks ReadMasks(std::string_view bmp, const BmpHeader& header) {
  if (header.compression == kBiBitfields) {
    // The masks take 12 bytes right after the first 54, so 66 bytes must be present before they
    // are read.
    if (static_cast<std::int64_t>(bmp.size()) < kBmpHeadersSize + 12) throw IncompleteHeader();
    return {ReadLe32(bmp, kBmpHeadersSize), ReadLe32(bmp, kBmpHeadersSize + 4), ReadLe32(bmp, kBmpHeadersSize + 8)};
  }
  if (header.bitsPerPixel == 16) return {0x7C00, 0x03E0, 0x001F};
  return {0xFF0000, 0x00FF00, 0x0000FF};
}

std::vector<Color> ReadPalette(std::string_view bmp, const BmpHeader& header) {
  if (header.bitsPerPixel > 8) return {};
  const std::uint32_t full = 1u << header.bitsPerPixel;
  // Zero or an excessive count means the full table: a 4-bit file claiming 300 colours reads 16
  // entries. The count is thus at least 1, which ReadBmp needs for palette[0].
  const std::uint32_t count = header.colorsUsed == 0 || header.colorsUsed > full ? full : header.colorsUsed;
  // The declared header size is used because a longer header pushes the palette back; the 64-bit
  // sum cannot wrap.
  const std::int64_t start = kBmpFileHeaderSize + header.infoSize;
  if (start + std::int64_t{count} * 4 > static_cast<std::int64_t>(bmp.size()))
    throw EZOViImage("Paleta do BMP fora do arquivo");
  std::vector<Color> palette;
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto* entry = reinterpret_cast<const unsigned char*>(bmp.data() + start + std::int64_t{i} * 4);
    palette.push_back(RgbColor(entry[2], entry[1], entry[0]));
  }
  return palette;
}

void CheckHeader(std::string_view bmp, const BmpHeader& header) {
  if (header.infoSize < kBmpInfoHeaderSize)
    throw EZOViImage("Cabeçalho do BMP [" + std::to_string(header.infoSize) + "] não suportado");
  if (header.width < 1) throw InvalidWidth(header.width);
  if (header.height == 0) throw InvalidHeight(header.height);
  switch (header.bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: throw EZOViImage("BMP de " + std::to_string(header.bitsPerPixel) + " bits por pixel não suportado");
  }
  const bool bitfields = header.compression == kBiBitfields && (header.bitsPerPixel == 16 || header.bitsPerPixel == 32);
  if (header.compression != kBiRgb && !bitfields)
    throw EZOViImage("Compressão do BMP [" + std::to_string(header.compression) + "] não suportada");
  const std::int64_t height = std::abs(std::int64_t{header.height});
  if (header.width * height > Bitmap::kMaxPixels) throw InvalidSize(header.width, height);
  const std::int64_t size = static_cast<std::int64_t>(bmp.size());
  if (header.dataOffset >= size) throw DataOffsetOutsideFile(header.dataOffset);
  // The bytes needed come from width and depth, not from the header's imageSize. ReadBmp slices
  // its rows relying on this check.
  const std::int64_t expected = RowStride(header.width, header.bitsPerPixel) * height;
  if (size - header.dataOffset < expected) throw IncompleteData(size - header.dataOffset, expected);
}

}  // namespace

Bitmap ReadBmp(std::string_view bmp) {
  if (bmp.size() < 2 || bmp.substr(0, 2) != "BM") throw EZOViImage("Imagem não é BMP");
  const BmpHeader header = ReadBmpHeader(bmp);
  CheckHeader(bmp, header);
  const int bits = header.bitsPerPixel;
  const int width = header.width;
  const int height = header.height < 0 ? -header.height : header.height;
  const std::int64_t stride = RowStride(width, bits);
  std::vector<Color> palette = ReadPalette(bmp, header);
  const Masks masks = ReadMasks(bmp, header);

  Bitmap bitmap(width, height, bits == 1 ? PixelFormat::kMono : PixelFormat::kRgb24);
  // Must run before the palette is moved into the decoder. A file with a single colour gets black
  // as its second.
  if (bits == 1) bitmap.SetPalette({palette[0], palette.size() > 1 ? palette[1] : kBlack});
  const PixelDecoder decoder(bits, std::move(palette), masks.red, masks.green, masks.blue);
  for (int y = 0; y < height; ++y) {
    // A positive height means the bottom row is stored first: with 3 rows, y = 0 reads file row 2.
    const std::int64_t fileRow = header.height > 0 ? height - 1 - y : y;
    const std::string_view row = bmp.substr(header.dataOffset + fileRow * stride, stride);
    for (int x = 0; x < width; ++x) {
      // The top bit is the leftmost pixel: x = 10 is in byte 1, shifted right by 7 - 2 = 5.
      if (bits == 1)
        bitmap.SetIndex(x, y, (ByteAt(row, x / 8) >> (7 - x % 8)) & 1);
      else
        bitmap.SetPixel(x, y, decoder.ColorAt(row, x));
    }
  }
  return bitmap;
}

std::string WriteBmp(const Bitmap& bitmap) {
  const bool mono = bitmap.Format() == PixelFormat::kMono;
  const int bits = mono ? 1 : 24;
  const std::int64_t stride = RowStride(bitmap.Width(), bits);
  const std::uint32_t paletteSize = mono ? 8 : 0;
  const std::uint32_t dataOffset = static_cast<std::uint32_t>(kBmpHeadersSize) + paletteSize;
  const std::uint32_t imageSize = static_cast<std::uint32_t>(stride * bitmap.Height());

  std::string out = "BM";
  AppendLe32(out, dataOffset + imageSize);
  AppendLe32(out, 0);
  AppendLe32(out, dataOffset);
  AppendLe32(out, static_cast<std::uint32_t>(kBmpInfoHeaderSize));
  AppendLe32(out, static_cast<std::uint32_t>(bitmap.Width()));
  AppendLe32(out, static_cast<std::uint32_t>(bitmap.Height()));
  AppendLe16(out, 1);
  AppendLe16(out, static_cast<std::uint16_t>(bits));
  AppendLe32(out, kBiRgb);
  AppendLe32(out, imageSize);
  AppendLe32(out, kPixelsPerMetre);
  AppendLe32(out, kPixelsPerMetre);
  AppendLe32(out, mono ? 2 : 0);
  AppendLe32(out, 0);
  if (mono) {
    // An entry is blue, green, red and a zero byte; two of them fill the 8 bytes counted in
    // paletteSize.
    for (Color color : bitmap.Palette()) {
      const Rgb rgb = SepararRGB(color);
      out += {static_cast<char>(rgb.blue), static_cast<char>(rgb.green), static_cast<char>(rgb.red), '\0'};
    }
  }
  out.reserve(out.size() + imageSize);
  for (int y = bitmap.Height() - 1; y >= 0; --y) {
    // Zero-filled to the full stride, so the padding is already in place: 5 RGB pixels use 15 of
    // 16 bytes.
    std::string row(static_cast<std::size_t>(stride), '\0');
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (mono) {
        if (bitmap.Index(x, y) != 0) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
      } else {
        const Rgb rgb = SepararRGB(bitmap.Pixel(x, y));
        row[x * 3] = static_cast<char>(rgb.blue);
        row[x * 3 + 1] = static_cast<char>(rgb.green);
        row[x * 3 + 2] = static_cast<char>(rgb.red);
      }
    }
    out += row;
  }
  return out;
}

}  // namespace imaging
