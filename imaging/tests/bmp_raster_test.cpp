/*
 * Exercises turning the bytes of a monochrome BMP into a top-down raster of whole bytes, and the
 * check that tells such a file from others. Most cases start from the file of TenDotsWide, change
 * a header field or the length, and compare either the packed rows or the exact error text. Errors
 * fall into two groups: input that is no monochrome BMP shares one message, while headers that
 * contradict the data get more specific ones.
 */
#include "imaging/bmp_raster.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "imaging/image_error.h"
#include "imaging/tests/bmp_builder.h"
#include "testsupport/thrown_message.h"

namespace imaging {
namespace {

using fixtures::BmpLayout;
using fixtures::BuildBmp;

// A 10 × 3 monochrome file, black being palette index 0. Top row: black dots at both ends;
// middle row: all black; bottom row: all white. The six padding bits of each row hold
// garbage (010101, 111000, 000000) and each row is padded to 4 bytes with 0xAB.
std::string TenDotsWide() {
  // 0x7F 0x95 is 01111111 10 followed by the garbage 010101, so dots 0 and 9 are black. The middle
  // row needs an explicit length because it starts with a zero byte. The depth is left at the
  // default of BmpLayout.
  BmpLayout layout;
  layout.width = 10;
  layout.height = 3;
  layout.palette = {kBlack, kWhite};
  layout.rows = {"\xFF\xC0", std::string("\x00\x38", 2), "\x7F\x95"};  // bottom row first
  return BuildBmp(layout);
}

TEST(BmpMonocromaticoParaRaster, RoundsTheWidthUpAndBlanksThePaddingBits) {
  // Ten dots round up to 16. The top row 7F 95 inverts to 80 6A, and clearing the last six bits
  // leaves 80 40. It comes out first although the file stores it last.
  const Raster inverted = BmpMonocromaticoParaRaster(TenDotsWide(), true);
  EXPECT_EQ(inverted.width, 16);
  EXPECT_EQ(inverted.height, 3);
  EXPECT_EQ(inverted.data, std::string("\x80\x40\xFF\xC0\x00\x00", 6));

  // Without inversion the padding bits come out set.
  const Raster plain = BmpMonocromaticoParaRaster(TenDotsWide(), false);
  // Each byte is the complement of the inverted one, 7F BF against 80 40, so the garbage bits do
  // not show here either.
  EXPECT_EQ(plain.data, std::string("\x7F\xBF\x00\x3F\xFF\xFF", 6));
}

TEST(BmpMonocromaticoParaRaster, ReadsTheSamePictureWhateverTheImageSizeField) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> change;
  };
  // The image size field must not decide the row length alone: 11 / 3 would give rows of 3 bytes
  // and shift all rows after the first. Trailing bytes must not count either, as 12 + 7 bytes over
  // 3 rows would give 6.
  const Case cases[] = {
      {"as written", [](std::string&) {}},
      {"image size 0: the rest of the file",
       [](std::string& bmp) { fixtures::PatchLe32(bmp, fixtures::kImageSizeField, 0); }},
      {"image size of no whole rows",
       [](std::string& bmp) { fixtures::PatchLe32(bmp, fixtures::kImageSizeField, 11); }},
      {"bytes after the pixel data", [](std::string& bmp) { bmp += "trailer"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bmp = TenDotsWide();
    c.change(bmp);
    const Raster raster = BmpMonocromaticoParaRaster(bmp, true);
    EXPECT_EQ(raster.width, 16);
    EXPECT_EQ(raster.height, 3);
    EXPECT_EQ(raster.data, std::string("\x80\x40\xFF\xC0\x00\x00", 6));
  }
}

TEST(BmpMonocromaticoParaRaster, RefusesHeadersThatDisagreeWithTheFile) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> change;
    const char* message;
  };
  using fixtures::PatchLe32;
  // The messages show a row length of data size over height: 40 dots need 5 bytes but 12 / 3 gives
  // 4, and 300 rows give 12 / 300 = 0. Adding 7 to the largest width to round it up would overflow
  // an int, so it needs a refusal of its own. Offset 74 is the end of the file and counts as
  // outside; 70 leaves 4 bytes. Unlike in ReadBmp, a negative height is refused.
  const Case cases[] = {
      {"height 0", [](std::string& b) { PatchLe32(b, fixtures::kHeightField, 0); }, "Altura do Bitmap [0] inválida"},
      {"top-down rows", [](std::string& b) { PatchLe32(b, fixtures::kHeightField, static_cast<std::uint32_t>(-3)); },
       "Altura do Bitmap [-3] inválida"},
      {"width 0", [](std::string& b) { PatchLe32(b, fixtures::kWidthField, 0); }, "Largura do Bitmap [0] inválida"},
      {"negative width", [](std::string& b) { PatchLe32(b, fixtures::kWidthField, static_cast<std::uint32_t>(-10)); },
       "Largura do Bitmap [-10] inválida"},
      {"largest width", [](std::string& b) { PatchLe32(b, fixtures::kWidthField, 0x7FFFFFFF); },
       "Largura do Bitmap [2147483647] inválida"},
      {"width beyond the row stride", [](std::string& b) { PatchLe32(b, fixtures::kWidthField, 40); },
       "Largura do Bitmap [40] maior que a linha de 4 bytes"},
      {"more rows than the data hold", [](std::string& b) { PatchLe32(b, fixtures::kHeightField, 300); },
       "Largura do Bitmap [10] maior que a linha de 0 bytes"},
      {"data offset beyond the file", [](std::string& b) { PatchLe32(b, fixtures::kDataOffsetField, 1000); },
       "Início dos dados do Bitmap [1000] fora do arquivo"},
      {"data offset at the end of the file", [](std::string& b) { PatchLe32(b, fixtures::kDataOffsetField, 74); },
       "Início dos dados do Bitmap [74] fora do arquivo"},
      {"data offset leaving one row", [](std::string& b) { PatchLe32(b, fixtures::kDataOffsetField, 70); },
       "Dados do Bitmap incompletos: 4 bytes de 12 esperados"},
      {"image size beyond the file", [](std::string& b) { PatchLe32(b, fixtures::kImageSizeField, 1200); },
       "Dados do Bitmap incompletos: 12 bytes de 1200 esperados"},
      {"file cut in the last row", [](std::string& b) { b.resize(b.size() - 3); },
       "Dados do Bitmap incompletos: 9 bytes de 12 esperados"},
      {"file cut in the header", [](std::string& b) { b.resize(40); }, "Cabeçalho do Bitmap incompleto"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bmp = TenDotsWide();
    // 54 header bytes, 8 of palette and 3 rows of 4. The offsets 74 and 70 and the byte counts in
    // the messages hold only for this size.
    ASSERT_EQ(bmp.size(), 74u);
    c.change(bmp);
    EXPECT_EQ(testsupport::ThrownMessage<EZOViImage>([&] { BmpMonocromaticoParaRaster(bmp, true); }, "no error"),
              c.message);
  }
}

TEST(BmpMonocromaticoParaRaster, RefusesWhatIsNoMonochromeBmp) {
  BmpLayout colour;
  colour.width = 2;
  colour.height = 1;
  colour.bitsPerPixel = 24;
  colour.rows = {"\x01\x02\x03\x04\x05\x06"};
  // Keeps width 2 and height 1, so the two 4-bit pixels fit in the single byte 0x12.
  BmpLayout sixteenColours = colour;
  sixteenColours.bitsPerPixel = 4;
  sixteenColours.palette.assign(16, kWhite);
  sixteenColours.rows = {"\x12"};
  // These copies differ from an accepted file in one field alone, so only the plane count or the
  // mark can cause the refusal.
  std::string twoPlanes = TenDotsWide();
  fixtures::PatchLe16(twoPlanes, fixtures::kPlanesField, 2);
  std::string wrongMark = TenDotsWide();
  wrongMark[0] = 'X';

  struct Case {
    const char* name;
    std::string bmp;
  };
  // A file of only the mark ends before the depth field and counts as not monochrome. The one cut
  // to 40 bytes in the test above still has its mark, planes and depth, and so gets the message
  // about an incomplete header.
  const Case cases[] = {
      {"24 bits per pixel", BuildBmp(colour)},
      {"4 bits per pixel", BuildBmp(sixteenColours)},
      {"two planes", twoPlanes},
      {"no BM mark", wrongMark},
      {"only the mark", "BM"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testsupport::ThrownMessage<EZOViImage>([&] { BmpMonocromaticoParaRaster(c.bmp, true); }, "no error"),
              "Imagem não é BMP Monocromática");
  }
}

TEST(VerificarBmpMonocromatico, ChecksTheMarkAndOptionallyTheColourDepth) {
  BmpLayout colour;
  colour.width = 1;
  colour.height = 1;
  colour.bitsPerPixel = 24;
  colour.rows = {"\x01\x02\x03"};
  struct Case {
    const char* name;
    std::string bmp;
    bool verificarCores;
    bool expected;
  };
  // Without the colour check the two bytes BM are enough; with it the file must also reach the
  // depth field. The other-mark case keeps the rest of a monochrome file, so only the mark can
  // turn it down.
  const Case cases[] = {
      {"monochrome, colours checked", TenDotsWide(), true, true},
      {"24 bits, colours not checked", BuildBmp(colour), false, true},
      {"24 bits, colours checked", BuildBmp(colour), true, false},
      {"only the mark, colours not checked", "BM", false, true},
      {"only the mark, colours checked", "BM", true, false},
      {"other mark", "MB" + TenDotsWide().substr(2), false, false},
      {"empty", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VerificarBmpMonocromatico(c.bmp, c.verificarCores), c.expected);
  }
}

}  // namespace
}  // namespace imaging
