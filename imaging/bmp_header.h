#pragma once
// The fields of a Windows bitmap file's headers (little-endian): the 14-byte file header
// and the 40-byte information header that every later header version begins with.
#include <cstdint>
#include <string_view>

namespace imaging {

constexpr std::int64_t kBmpFileHeaderSize = 14;
constexpr std::int64_t kBmpInfoHeaderSize = 40;
constexpr std::int64_t kBmpHeadersSize = kBmpFileHeaderSize + kBmpInfoHeaderSize;

struct BmpHeader {
  std::uint32_t dataOffset = 0;    // offset 10: where the pixel rows begin
  std::uint32_t infoSize = 0;      // offset 14: size of the information header
  std::int32_t width = 0;          // offset 18
  std::int32_t height = 0;         // offset 22: negative for rows stored top-down
  std::uint16_t planes = 0;        // offset 26
  std::uint16_t bitsPerPixel = 0;  // offset 28
  std::uint32_t compression = 0;   // offset 30
  std::uint32_t imageSize = 0;     // offset 34: bytes of pixel data, 0 when not given
  std::uint32_t colorsUsed = 0;    // offset 46: palette entries, 0 for all 2^bits
};

// Reads the two headers; a text shorter than them raises IncompleteHeader. The "BM" mark
// is not checked here.
BmpHeader ReadBmpHeader(std::string_view bmp);

std::uint16_t ReadLe16(std::string_view bytes, std::int64_t offset);
std::uint32_t ReadLe32(std::string_view bytes, std::int64_t offset);
void AppendLe16(std::string& out, std::uint16_t value);
void AppendLe32(std::string& out, std::uint32_t value);

}  // namespace imaging
