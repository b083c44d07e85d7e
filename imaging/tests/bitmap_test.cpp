/*
 * Checks a Bitmap's starting contents, the mapping of colours to a two-colour palette, and the
 * errors for bad sizes and positions.
 */
#include "imaging/bitmap.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "imaging/image_error.h"
#include "testsupport/thrown_message.h"

namespace imaging {
namespace {

TEST(Bitmap, StartsWhiteInBothFormats) {
  const Bitmap colour(3, 2, PixelFormat::kRgb24);
  const Bitmap mono(3, 2, PixelFormat::kMono);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(colour.Pixel(x, y), kWhite);
      EXPECT_EQ(mono.Pixel(x, y), kWhite);
      // White is index 1 in the palette a monochrome bitmap starts with.
      EXPECT_EQ(mono.Index(x, y), 1);
    }
  }
}

TEST(Bitmap, MonochromePixelsTakeTheNearerPaletteColour) {
  Bitmap mono(1, 1, PixelFormat::kMono);
  // Neither entry is black or white, so the cases show that the palette in force decides the
  // index.
  mono.SetPalette({RgbColor(0, 0, 128), RgbColor(255, 255, 0)});
  struct Case {
    const char* name;
    Color color;
    int index;
  };
  const Case cases[] = {{"black", kBlack, 0},
                        {"white", kWhite, 1},
                        {"dark grey", RgbColor(60, 60, 60), 0},
                        {"light grey", RgbColor(200, 200, 200), 1},
                        {"the first colour", RgbColor(0, 0, 128), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mono.SetPixel(0, 0, c.color);
    EXPECT_EQ(mono.Index(0, 0), c.index);
    // Reading returns the palette colour and not the one written: white comes back as yellow.
    EXPECT_EQ(mono.Pixel(0, 0), mono.Palette()[c.index]);
  }
}

TEST(Bitmap, RefusesSizesAndPositionsOutsideIt) {
  EXPECT_EQ(testsupport::ThrownMessage<EZOViImage>([] { Bitmap(-1, 2, PixelFormat::kRgb24); }, "no error"),
            "Tamanho do Bitmap [-1 x 2] inválido");
  // Both sides are positive here; it is the total of 2^14 * 2^13 = 134217728 pixels that is
  // refused.
  EXPECT_EQ(testsupport::ThrownMessage<EZOViImage>([] { Bitmap(1 << 14, 1 << 13, PixelFormat::kMono); }, "no error"),
            "Tamanho do Bitmap [16384 x 8192] inválido");
  EXPECT_NO_THROW(Bitmap(0, 0, PixelFormat::kRgb24));

  Bitmap bitmap(2, 2, PixelFormat::kRgb24);
  EXPECT_THROW(bitmap.Pixel(2, 0), std::out_of_range);
  EXPECT_THROW(bitmap.SetPixel(0, -1, kBlack), std::out_of_range);
  // The position is valid, so the error comes from asking an RGB bitmap for an index.
  EXPECT_THROW(bitmap.Index(0, 0), std::logic_error);
}

}  // namespace
}  // namespace imaging
