/*
 * Covers conversions between three forms of a dot picture: lines of 0 and 1 characters, rasters
 * packed eight dots to a byte row by row, and column bands packed top down. In both packed forms
 * the high bit is the first dot, and missing cells come out blank. The last tests bring in Bitmap,
 * whose colours are reduced to dots by a luminance threshold, and end with a QR code taken through
 * that path.
 */
#include "imaging/raster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imaging/image_error.h"
#include "imaging/qr_code.h"
#include "testsupport/thrown_message.h"

namespace imaging {
namespace {

using Lines = std::vector<std::string>;

TEST(AsciiParaRaster, PacksEightDotsPerByteWithTheFirstLineSettingTheWidth) {
  struct Case {
    const char* name;
    Lines lines;
    int width;
    int height;
    std::string data;
  };
  // Lines are cut or filled to whole bytes, not to the width. After a first line of one dot each
  // row has one byte, so the 11 dots of the next line keep 8 and give FF although the width stays
  // 1. In "1x1 1#11" the other characters count as 0, giving 10101011 = AB.
  const Case cases[] = {
      {"two lines of eight", {"10000001", "01111110"}, 8, 2, "\x81\x7E"},
      {"one dot", {"1"}, 1, 1, "\x80"},
      {"nine dots: the last byte padded", {"101010101"}, 9, 1, "\xAA\x80"},
      {"only 1 is a dot", {"1x1 1#11"}, 8, 1, "\xAB"},
      {"blank picture", {"00000000", "00000000"}, 8, 2, std::string(2, '\0')},
      {"shorter line blank on the right", {"11111111", "1"}, 8, 2, "\xFF\x80"},
      {"longer line cut at the row's bytes", {"1", "11111111111"}, 1, 2, "\x80\xFF"},
      {"no lines", {}, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Raster raster = AsciiParaRaster(c.lines);
    EXPECT_EQ(raster.width, c.width);
    EXPECT_EQ(raster.height, c.height);
    EXPECT_EQ(raster.data, c.data);
  }
}

TEST(RasterStrToAscII, WritesOneLineOfWholeBytesPerRow) {
  struct Case {
    const char* name;
    std::string raster;
    int width;
    bool inverter;
    Lines lines;
  };
  // The width only sets the bytes per row: ten dots take 2 bytes, so each line has 16 characters.
  // Three bytes then make one full row, and the third byte is dropped.
  const Case cases[] = {
      {"two rows of eight", "\x81\x7E", 8, false, {"10000001", "01111110"}},
      {"ten dots: padding bits shown", "\x80\x40\xFF\xC0", 10, false, {"1000000001000000", "1111111111000000"}},
      {"inverted", "\x81\x7E", 8, true, {"01111110", "10000001"}},
      {"incomplete last row dropped", "\x80\x40\xFF", 10, false, {"1000000001000000"}},
      {"empty raster", "", 8, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RasterStrToAscII(c.raster, c.width, c.inverter), c.lines);
  }
  // Without a positive width there is no row length to divide the data by.
  for (int width : {0, -8}) {
    SCOPED_TRACE(width);
    EXPECT_EQ(testsupport::ThrownMessage<EZOViImage>([&] { RasterStrToAscII("\x80", width, false); }, "no error"),
              "RasterStrToAscII: AWidth é obrigatório");
  }
}

TEST(AsciiParaColunas, PacksEachColumnTopDownInBandsOfWholeBytes) {
  struct Case {
    const char* name;
    Lines lines;
    int bytesPerColumn;
    int width;
    int height;
    std::vector<std::string> bands;
  };
  const std::string sevenBlankColumns(7, '\0');
  // Read down the columns, the rows 10, 01, 11 give 101 = A0 and 011 = 60. Zero bytes per column
  // means as many as the rows need, and 3 bytes asked for two rows shrink to the 1 needed. With 9
  // rows the first and last dots land in the top bit of two bytes, 80 80, followed by 7 blank
  // columns of 2 bytes.
  const Case cases[] = {
      // Columns 10..0 plus padding to 8 columns; one band of 8 rows.
      {"three rows, whole picture", {"10", "01", "11"}, 0, 2, 3, {"\xA0\x60" + std::string(6, '\0')}},
      {"more bytes per column than rows", {"1", "1"}, 3, 1, 2, {"\xC0" + sevenBlankColumns}},
      {"two bytes per column",
       {"1", "0", "0", "0", "0", "0", "0", "0", "1"},
       2,
       1,
       9,
       {std::string("\x80\x80", 2) + std::string(14, '\0')}},
      {"missing cells are blank", {"11", "1"}, 0, 2, 2, {"\xC0\x80" + std::string(6, '\0')}},
      {"no lines", {}, 3, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ColumnBands result = AsciiParaColunas(c.lines, c.bytesPerColumn);
    EXPECT_EQ(result.width, c.width);
    EXPECT_EQ(result.height, c.height);
    EXPECT_EQ(result.bands, c.bands);
  }
}

TEST(RasterParaColunas, CutsThirtyRowsIntoTwoBandsOfTwentyFourDots) {
  // One dot wide: a single column set in each of the 30 rows.
  const std::vector<std::string> bands = RasterParaColunas(std::string(30, '\x80'), 1, 3);
  ASSERT_EQ(bands.size(), 2u);
  // Each band: 8 columns × 3 bytes; the second band has 6 dots, then 18 blank rows.
  EXPECT_EQ(bands[0], "\xFF\xFF\xFF" + std::string(21, '\0'));
  // Rows 24-29 give 11111100 = FC. The band keeps 3 bytes per column although one would hold its
  // dots.
  EXPECT_EQ(bands[1], "\xFC" + std::string(23, '\0'));

  // With 0 there is a single band: 30 rows round up to 4 bytes per column, the last again FC,
  // times 8 columns.
  const std::vector<std::string> whole = RasterParaColunas(std::string(30, '\x80'), 1, 0);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].substr(0, 4), "\xFF\xFF\xFF\xFC");
  EXPECT_EQ(whole[0].size(), 8u * 4);
}

TEST(SepararRGB, TakesRedFromTheLowByte) {
  // The top byte, FF, takes no part in the result.
  const Rgb rgb = SepararRGB(0xFF332211);
  EXPECT_EQ(rgb.red, 0x11);
  EXPECT_EQ(rgb.green, 0x22);
  EXPECT_EQ(rgb.blue, 0x33);
  EXPECT_EQ(RgbColor(0x11, 0x22, 0x33), 0x332211u);
}

TEST(BitmapParaRaster, PrintsPixelsAtOrBelowTheThresholdWhenInverted) {
  struct Case {
    const char* name;
    Color color;
    std::uint8_t threshold;
    bool inverter;
    char bit;
  };
  // With inversion a bit is set when the luminance is at most the threshold, without it when it is
  // above. The two red cases pin 76 exactly (0.299 * 255 = 76.2). The green case shows only that
  // the value is not above 150, the blue one only that it is above 27.
  const Case cases[] = {
      {"grey 128 above 127", RgbColor(128, 128, 128), 127, true, '\0'},
      {"grey 127 at 127", RgbColor(127, 127, 127), 127, true, '\x80'},
      {"grey 128 without inversion", RgbColor(128, 128, 128), 127, false, '\x80'},
      {"black", kBlack, 127, true, '\x80'},
      {"white", kWhite, 127, true, '\0'},
      {"white at threshold 255", kWhite, 255, true, '\x80'},
      {"pure red: luminance 76", RgbColor(255, 0, 0), 76, true, '\x80'},
      {"pure red above 75", RgbColor(255, 0, 0), 75, true, '\0'},
      {"pure green: luminance 150", RgbColor(0, 255, 0), 150, true, '\x80'},
      {"pure blue: luminance 28", RgbColor(0, 0, 255), 27, true, '\0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap bitmap(1, 1, PixelFormat::kRgb24);
    bitmap.SetPixel(0, 0, c.color);
    const Raster raster = BitmapParaRaster(bitmap, c.inverter, c.threshold);
    EXPECT_EQ(raster.width, 1);
    EXPECT_EQ(raster.height, 1);
    EXPECT_EQ(raster.data, std::string(1, c.bit));
  }
}

TEST(BitmapParaRaster, KeepsTheWidthOfAColourPictureAndRoundsAMonochromeOne) {
  Bitmap colour(10, 2, PixelFormat::kRgb24);
  Bitmap mono(10, 2, PixelFormat::kMono);
  // Builds the same picture in both formats: dots 0 and 9 in the top row, all ten below. Cells not
  // set must count as blank, white in one and index 1 in the other.
  for (int x : {0, 9}) {
    colour.SetPixel(x, 0, kBlack);
    mono.SetIndex(x, 0, 0);
  }
  for (int x = 0; x < 10; ++x) {
    // Grey 100 lies below the threshold of 127 used below, so it prints like black.
    colour.SetPixel(x, 1, RgbColor(100, 100, 100));
    mono.SetIndex(x, 1, 0);
  }
  const Raster fromColour = BitmapParaRaster(colour, true, 127);
  EXPECT_EQ(fromColour.width, 10);
  EXPECT_EQ(fromColour.height, 2);
  EXPECT_EQ(fromColour.data, "\x80\x40\xFF\xC0");

  // A monochrome picture goes through its BMP form: inverted whatever is asked.
  const Raster fromMono = BitmapParaRaster(mono, false, 127);
  EXPECT_EQ(fromMono.width, 16);
  EXPECT_EQ(fromMono.height, 2);
  EXPECT_EQ(fromMono.data, "\x80\x40\xFF\xC0");
}

TEST(BitmapParaRaster, TurnsAQrCodeIntoPrintedModules) {
  const Raster raster = BitmapParaRaster(DesenharQRCode("ABC", QrEncoding::kAuto), true, 127);
  ASSERT_EQ(raster.width, 23);
  ASSERT_EQ(raster.height, 23);
  // 23 dots take 3 bytes per row, so byte 3 starts the second row.
  ASSERT_EQ(raster.data.size(), 23u * 3);
  // Quiet zone row, then the top edges of the two upper finder patterns (modules 0-6 and
  // 14-20, one dot right of the quiet zone) with the quiet zone and padding dots blank.
  EXPECT_EQ(raster.data.substr(0, 3), std::string(3, '\0'));
  // Byte 3 is the blank quiet dot and modules 0-6, 01111111. Byte 5 covers dots 16-23, of which
  // 16-21 are modules 15-20, 11111100. Byte 4 is not compared, as some of its modules depend on
  // the encoded text.
  EXPECT_EQ(raster.data[3], '\x7F');
  EXPECT_EQ(raster.data[5], '\xFC');
}

}  // namespace
}  // namespace imaging
