#pragma once
// Monochrome BMP files straight to printer raster data.
#include <string_view>

#include "imaging/raster.h"

namespace imaging {

// Whether the bytes begin with "BM" and, with `VerificarCores`, declare one plane of 1 bit
// per pixel.
bool VerificarBmpMonocromatico(std::string_view bmp, bool VerificarCores);

// The raster of a bottom-up monochrome BMP. The palette is not read: a 0 bit is the first
// palette colour (black in an ordinary file), so `Inverter` makes its black dots 1. The
// width handed back is rounded up to whole bytes and the padding dots end up blank when
// inverted. A header that does not match the file raises EZOViImage.
Raster BmpMonocromaticoParaRaster(std::string_view bmp, bool Inverter);

}  // namespace imaging
