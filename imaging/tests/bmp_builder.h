#pragma once
// BMP files written byte by byte for the tests, so that the readers are checked against
// files the library did not make, and header fields can be set to anything.
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/bitmap.h"

namespace imaging::fixtures {

struct BmpLayout {
  std::int32_t width = 0;
  std::int32_t height = 0;  // negative: rows top-down
  std::uint16_t bitsPerPixel = 1;
  std::uint32_t compression = 0;
  std::vector<std::uint32_t> masks;  // written after the information header when given
  std::vector<Color> palette;
  std::vector<std::string> rows;  // in file order, unpadded; padded to 4 bytes with 0xAB
};

std::string BuildBmp(const BmpLayout& layout);

// Offsets of the header fields the tests change.
constexpr std::size_t kDataOffsetField = 10;
constexpr std::size_t kInfoSizeField = 14;
constexpr std::size_t kWidthField = 18;
constexpr std::size_t kHeightField = 22;
constexpr std::size_t kPlanesField = 26;
constexpr std::size_t kBitsField = 28;
constexpr std::size_t kCompressionField = 30;
constexpr std::size_t kImageSizeField = 34;
constexpr std::size_t kColorsUsedField = 46;

void PatchLe16(std::string& bmp, std::size_t offset, std::uint16_t value);
void PatchLe32(std::string& bmp, std::size_t offset, std::uint32_t value);

}  // namespace imaging::fixtures
