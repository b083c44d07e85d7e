/*
 * Converts between little-endian bytes and integers, and uses this to pick the BMP header fields
 * from fixed offsets. The read functions do no bounds checking, so callers must make sure that the
 * 2 or 4 bytes at the offset lie inside the text.
 */
#include "imaging/bmp_header.h"

#include <string>

#include "imaging/image_error.h"

namespace imaging {

std::uint16_t ReadLe16(std::string_view bytes, std::int64_t offset) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t ReadLe32(std::string_view bytes, std::int64_t offset) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
  // Each byte is widened to unsigned 32 bits first, because a byte of 0x80 or more shifted by 24
  // as an int would reach the sign bit.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void AppendLe16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void AppendLe32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

BmpHeader ReadBmpHeader(std::string_view bmp) {
  if (static_cast<std::int64_t>(bmp.size()) < kBmpHeadersSize) throw IncompleteHeader();
  BmpHeader header;
  header.dataOffset = ReadLe32(bmp, 10);
  header.infoSize = ReadLe32(bmp, 14);
  // The casts restore the sign: a stored height of 0xFFFFFFFE becomes -2, two rows stored
  // top-down.
  header.width = static_cast<std::int32_t>(ReadLe32(bmp, 18));
  header.height = static_cast<std::int32_t>(ReadLe32(bmp, 22));
  header.planes = ReadLe16(bmp, 26);
  header.bitsPerPixel = ReadLe16(bmp, 28);
  header.compression = ReadLe32(bmp, 30);
  header.imageSize = ReadLe32(bmp, 34);
  header.colorsUsed = ReadLe32(bmp, 46);
  return header;
}

}  // namespace imaging
