/*
 * Pins down WriteBmp and ReadBmp from both sides. The writer is compared byte by byte with files
 * spelled out in hexadecimal, then its output goes back through the reader, and finally the reader
 * gets files that BuildBmp assembles from a BmpLayout, covering depths the round trip does not
 * use. The refusal cases start from a readable file, patch header fields or cut the end, and
 * compare the exact text of the EZOViImage thrown.
 */
#include "imaging/bmp_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "imaging/image_error.h"
#include "imaging/tests/bmp_builder.h"
#include "testsupport/thrown_message.h"

namespace imaging {
namespace {

using fixtures::BmpLayout;
using fixtures::BuildBmp;

// Bytes from hexadecimal digits; blanks between them only help reading.
std::string FromHex(std::string_view text) {
  // Blanks go first, so digits may be grouped freely. The loop then takes pairs: "0A00" gives the
  // bytes 0A and 00. An odd last digit would be left out.
  std::string digits;
  for (char c : text)
    if (c != ' ') digits += c;
  std::string bytes;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
    bytes += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
  return bytes;
}

// Lists the colours from the top row down, each row left to right, which is the order of the
// expected lists below.
std::vector<Color> PixelsOf(const Bitmap& bitmap) {
  std::vector<Color> pixels;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) pixels.push_back(bitmap.Pixel(x, y));
  return pixels;
}

TEST(WriteBmp, WritesBottomUpRowsPaddedToFourBytes) {
  // Pixel (1, 1) is not set, yet FFFFFF is expected for it, so the test also relies on a new
  // colour bitmap being white. The sizes follow from the layout: 2 pixels take 6 bytes, padded to
  // 8; two rows make 16 (10 hex); with 54 header bytes the file has 70 (46 hex).
  Bitmap colour(2, 2, PixelFormat::kRgb24);
  colour.SetPixel(0, 0, RgbColor(255, 0, 0));
  colour.SetPixel(1, 0, RgbColor(0, 255, 0));
  colour.SetPixel(0, 1, RgbColor(0, 0, 255));
  EXPECT_EQ(WriteBmp(colour),
            FromHex("424D 46000000 00000000 36000000 28000000 02000000 02000000 0100 1800 00000000 10000000"
                    "130B0000 130B0000 00000000 00000000"
                    "FF0000 FFFFFF 0000"     // bottom row: blue, white
                    "0000FF 00FF00 0000"));  // top row: red, green

  // Ten dots need 2 bytes, padded to 4. Two palette entries of 4 bytes move the pixel data from 54
  // to 62 (3E), and the file ends at 66 (42). Dots not set are expected as index 1: dots 0-7 give
  // 01111111 = 7F, dots 8 and 9 give 01 and then six zeros = 40.
  Bitmap mono(10, 1, PixelFormat::kMono);
  mono.SetPalette({RgbColor(1, 2, 3), RgbColor(4, 5, 6)});
  mono.SetIndex(0, 0, 0);
  mono.SetIndex(8, 0, 0);
  EXPECT_EQ(WriteBmp(mono),
            FromHex("424D 42000000 00000000 3E000000 28000000 0A000000 01000000 0100 0100 00000000 04000000"
                    "130B0000 130B0000 02000000 00000000"
                    "03020100 06050400"  // palette as blue, green, red, 0
                    "7F400000"));        // index 1 except dots 0 and 8; padding bits 0
}

TEST(ReadBmp, ReadsBackWhatWasWritten) {
  // Width 33 puts a single dot in the fifth byte of a row, so a mistake in rounding to bytes or to
  // 4-byte rows shows. The palette is not black and white, so it has to come from the file.
  Bitmap mono(33, 3, PixelFormat::kMono);
  mono.SetPalette({RgbColor(0, 0, 128), RgbColor(255, 255, 0)});
  Bitmap colour(5, 3, PixelFormat::kRgb24);
  for (int y = 0; y < 3; ++y) {
    // Index 0 falls on every third dot and shifts from row to row: x = 0, 3, 6 for y = 0 but x =
    // 2, 5, 8 for y = 1. Rows swapped or flipped would not compare equal.
    for (int x = 0; x < 33; ++x) mono.SetIndex(x, y, (x * 7 + y) % 3 == 0 ? 0 : 1);
    for (int x = 0; x < 5; ++x)
      colour.SetPixel(x, y, RgbColor(static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 90), 7));
  }
  struct Case {
    const char* name;
    Bitmap bitmap;
  };
  const Case cases[] = {{"monochrome, 5 bytes of 8 per row", mono},
                        {"colour, 15 bytes of 16 per row", colour},
                        {"one pixel", Bitmap(1, 1, PixelFormat::kRgb24)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bitmap read = ReadBmp(WriteBmp(c.bitmap));
    EXPECT_EQ(read.Width(), c.bitmap.Width());
    EXPECT_EQ(read.Height(), c.bitmap.Height());
    EXPECT_EQ(read.Format(), c.bitmap.Format());
    EXPECT_EQ(PixelsOf(read), PixelsOf(c.bitmap));
    if (read.Format() == PixelFormat::kMono) {
      EXPECT_EQ(read.Palette(), c.bitmap.Palette());
    }
  }
}

TEST(ReadBmp, ReadsEveryUncompressedDepth) {
  const Color red = RgbColor(255, 0, 0), green = RgbColor(0, 255, 0), blue = RgbColor(0, 0, 255);
  struct Case {
    const char* name;
    // Initialised in the order width, height, bits per pixel, compression, masks, palette, rows.
    // The rows stand in file order: bottom row first unless the height is negative.
    BmpLayout layout;
    PixelFormat format;
    std::vector<Color> pixels;  // top row first
  };
  std::vector<Color> sixteen;
  // Index i becomes red i * 16, at most 240, so each index shows as a different colour.
  for (std::uint8_t i = 0; i < 16; ++i) sixteen.push_back(RgbColor(static_cast<std::uint8_t>(i * 16), 0, 0));
  // 0x40 starts with the bits 01: index 0 (white), then 1 (red). 0x12 0x30 holds the nibbles 1, 2,
  // 3 and an unused one. Narrow channels are stretched to 255 and the fraction dropped: 16 of 31
  // gives 131, 32 of 63 gives 129, so 0x8410 under the 5-6-5 masks is (131, 129, 131). Rows with a
  // zero byte pass an explicit length, since a plain literal would end there.
  const Case cases[] = {
      {"1 bit, white first", {2, 1, 1, 0, {}, {kWhite, red}, {"\x40"}}, PixelFormat::kMono, {kWhite, red}},
      {"4 bits",
       {3, 1, 4, 0, {}, sixteen, {"\x12\x30"}},
       PixelFormat::kRgb24,
       {RgbColor(16, 0, 0), RgbColor(32, 0, 0), RgbColor(48, 0, 0)}},
      {"8 bits, index beyond the palette black",
       {2, 2, 8, 0, {}, {red, green, blue}, {std::string("\x00\x01", 2), "\x02\x07"}},
       PixelFormat::kRgb24,
       {blue, kBlack, red, green}},
      {"16 bits 5-5-5",
       {3, 1, 16, 0, {}, {}, {std::string("\x00\x7C\xE0\x03\x10\x00", 6)}},
       PixelFormat::kRgb24,
       {red, green, RgbColor(0, 0, 131)}},
      {"16 bits 5-6-5 masks",
       {2, 1, 16, 3, {0xF800, 0x07E0, 0x001F}, {}, {"\xE0\x07\x10\x84"}},
       PixelFormat::kRgb24,
       {green, RgbColor(131, 129, 131)}},
      {"24 bits top-down",
       {1, -2, 24, 0, {}, {}, {std::string("\x00\x00\xFF", 3), std::string("\xFF\x00\x00", 3)}},
       PixelFormat::kRgb24,
       {red, blue}},
      {"32 bits", {1, 1, 32, 0, {}, {}, {"\x10\x20\x30\xFF"}}, PixelFormat::kRgb24, {RgbColor(0x30, 0x20, 0x10)}},
      {"32 bits, red in the low byte",
       {1, 1, 32, 3, {0xFF, 0xFF00, 0xFF0000}, {}, {"\x11\x22\x33\x44"}},
       PixelFormat::kRgb24,
       {RgbColor(0x11, 0x22, 0x33)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bitmap bitmap = ReadBmp(BuildBmp(c.layout));
    EXPECT_EQ(bitmap.Format(), c.format);
    EXPECT_EQ(PixelsOf(bitmap), c.pixels);
  }
}

TEST(ReadBmp, RefusesHeadersThatDisagreeWithTheFile) {
  using fixtures::PatchLe16;
  using fixtures::PatchLe32;
  // Three rows of 2 bytes padded to 4 give 12 data bytes after 54 header and 8 palette bytes. The
  // byte counts in the messages below build on that.
  BmpLayout mono{10, 3, 1, 0, {}, {kBlack, kWhite}, {"\xFF\xC0", "\x00\xC0", "\x7F\x80"}};
  BmpLayout masked{1, 1, 32, 3, {0xFF, 0xFF00, 0xFF0000}, {}, {"\x11\x22\x33\x44"}};
  struct Case {
    const char* name;
    // A reference, so mono and masked must outlive the table.
    const BmpLayout& layout;
    std::function<void(std::string&)> change;
    const char* message;
  };
  // Width 40 needs 5 bytes, padded to 8, so three rows want 24 bytes where 12 are present. Height
  // 0x80000000 is the lowest int and has no positive int counterpart, yet the message must show
  // its magnitude. An info header size of 1000 places the palette at 14 + 1000, past the end.
  const Case cases[] = {
      {"no BM mark", mono, [](std::string& b) { b[1] = 'A'; }, "Imagem não é BMP"},
      {"empty", mono, [](std::string& b) { b.clear(); }, "Imagem não é BMP"},
      {"cut in the header", mono, [](std::string& b) { b.resize(53); }, "Cabeçalho do Bitmap incompleto"},
      {"old 12-byte header", mono, [](std::string& b) { PatchLe32(b, fixtures::kInfoSizeField, 12); },
       "Cabeçalho do BMP [12] não suportado"},
      {"2 bits per pixel", mono, [](std::string& b) { PatchLe16(b, fixtures::kBitsField, 2); },
       "BMP de 2 bits por pixel não suportado"},
      {"run-length compression", mono, [](std::string& b) { PatchLe32(b, fixtures::kCompressionField, 1); },
       "Compressão do BMP [1] não suportada"},
      {"masks on 1 bit", mono, [](std::string& b) { PatchLe32(b, fixtures::kCompressionField, 3); },
       "Compressão do BMP [3] não suportada"},
      {"width 0", mono, [](std::string& b) { PatchLe32(b, fixtures::kWidthField, 0); },
       "Largura do Bitmap [0] inválida"},
      {"negative width", mono,
       [](std::string& b) { PatchLe32(b, fixtures::kWidthField, static_cast<std::uint32_t>(-1)); },
       "Largura do Bitmap [-1] inválida"},
      {"height 0", mono, [](std::string& b) { PatchLe32(b, fixtures::kHeightField, 0); },
       "Altura do Bitmap [0] inválida"},
      {"lowest height", mono, [](std::string& b) { PatchLe32(b, fixtures::kHeightField, 0x80000000u); },
       "Tamanho do Bitmap [10 x 2147483648] inválido"},
      {"too many pixels", mono,
       [](std::string& b) {
         // The product is 10,000,000,000, more than 32 bits hold, so the limit has to be checked
         // in a wider type or without multiplying.
         PatchLe32(b, fixtures::kWidthField, 100000);
         PatchLe32(b, fixtures::kHeightField, 100000);
       },
       "Tamanho do Bitmap [100000 x 100000] inválido"},
      {"data offset beyond the file", mono, [](std::string& b) { PatchLe32(b, fixtures::kDataOffsetField, 5000); },
       "Início dos dados do Bitmap [5000] fora do arquivo"},
      {"width beyond the data", mono, [](std::string& b) { PatchLe32(b, fixtures::kWidthField, 40); },
       "Dados do Bitmap incompletos: 12 bytes de 24 esperados"},
      {"file cut in the last row", mono, [](std::string& b) { b.resize(b.size() - 1); },
       "Dados do Bitmap incompletos: 11 bytes de 12 esperados"},
      {"palette beyond the file", mono, [](std::string& b) { PatchLe32(b, fixtures::kInfoSizeField, 1000); },
       "Paleta do BMP fora do arquivo"},
      {"masks beyond the file", masked,
       [](std::string& b) {
         // With the data offset at 54 and 58 bytes in the file, the 4 bytes left are just enough
         // for the single 32-bit pixel. Only the 12 bytes of masks after the header fall short, so
         // the refusal has to come from the check on the masks.
         PatchLe32(b, fixtures::kDataOffsetField, 54);
         b.resize(58);
       },
       "Cabeçalho do Bitmap incompleto"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, so one change does not carry over to the next.
    std::string bmp = BuildBmp(c.layout);
    c.change(bmp);
    EXPECT_EQ(testsupport::ThrownMessage<EZOViImage>([&] { ReadBmp(bmp); }, "no error"), c.message);
  }
}

}  // namespace
}  // namespace imaging
