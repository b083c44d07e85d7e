/*
 * Turns a one-bit BMP into packed raster rows without building a Bitmap. Mark and depth are
 * checked first, then the geometry, and copying starts only once a row fits the stride and the
 * whole pixel block is present. Rows are copied from the last stored to the first, since a
 * bottom-up file ends with the top row.
 */
#include "imaging/bmp_raster.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "imaging/bmp_header.h"
#include "imaging/image_error.h"

namespace imaging {

bool VerificarBmpMonocromatico(std::string_view bmp, bool VerificarCores) {
  if (bmp.size() < 2 || bmp.substr(0, 2) != "BM") return false;
  if (!VerificarCores) return true;
  // 30 bytes cover the last field read, two bytes at offset 28.
  return bmp.size() >= 30 && ReadLe16(bmp, 26) == 1 && ReadLe16(bmp, 28) == 1;
}

Raster BmpMonocromaticoParaRaster(std::string_view bmp, bool Inverter) {
  if (!VerificarBmpMonocromatico(bmp, true)) throw EZOViImage("Imagem não é BMP Monocromática");
  const BmpHeader header = ReadBmpHeader(bmp);
  const std::int64_t height = header.height;
  const std::int64_t width = header.width;
  if (height < 1) throw InvalidHeight(height);
  const std::int64_t rowBytes = (width + 7) / 8;
  if (width < 1 || rowBytes * 8 > INT_MAX) throw InvalidWidth(width);
  const std::int64_t size = static_cast<std::int64_t>(bmp.size());
  const std::int64_t dataOffset = header.dataOffset;
  if (dataOffset >= size) throw DataOffsetOutsideFile(dataOffset);

  // The file's row stride follows from the image size; an image size that does not split
  // into whole rows is taken as whole rows of that stride.
  std::int64_t imageSize = header.imageSize == 0 ? size - dataOffset : header.imageSize;
  // For example, 26 bytes over 3 rows give 208 / 3 = 69 bits, so a stride of 9 and an image size
  // of 27.
  const std::int64_t bitsPerRow = imageSize * 8 / height;
  const std::int64_t stride = (bitsPerRow + 7) / 8;
  if (imageSize * 8 % height != 0) imageSize = stride * height;
  if (rowBytes > stride)
    throw EZOViImage("Largura do Bitmap [" + std::to_string(width) + "] maior que a linha de " +
                     std::to_string(stride) + " bytes");
  const std::int64_t available = std::min(size - dataOffset, imageSize);
  if (available != stride * height) throw IncompleteData(available, stride * height);

  // A width of 13 takes 2 bytes, leaving 3 padding bits and the mask 0x07. The mask sets them to 1
  // so that inversion clears them.
  const int padding = static_cast<int>(rowBytes * 8 - width);
  const unsigned char mask = static_cast<unsigned char>((1u << padding) - 1);
  Raster raster{static_cast<int>(rowBytes * 8), static_cast<int>(height), {}};
  raster.data.reserve(static_cast<std::size_t>(rowBytes * height));
  // The offset is signed because it steps below dataOffset, possibly below zero, to end the loop.
  for (std::int64_t rowStart = dataOffset + (height - 1) * stride; rowStart >= dataOffset; rowStart -= stride) {
    for (std::int64_t i = 0; i < rowBytes; ++i) {
      auto byte = static_cast<unsigned char>(bmp[static_cast<std::size_t>(rowStart + i)]);
      if (i == rowBytes - 1) byte |= mask;
      if (Inverter) byte = static_cast<unsigned char>(~byte);
      raster.data += static_cast<char>(byte);
    }
  }
  return raster;
}

}  // namespace imaging
