// Feeds arbitrary bytes, as a printer's <bmp> tag or a logo file would, to both BMP readers
// and turns what they read into printer raster data. Reading may fail only with the image
// error; any other exception, crash or sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "imaging/bmp_file.h"
#include "imaging/bmp_raster.h"
#include "imaging/image_error.h"
#include "imaging/raster.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    imaging::BmpMonocromaticoParaRaster(bytes, true);
  } catch (const imaging::EZOViImage&) {
  }
  try {
    imaging::BitmapParaRaster(imaging::ReadBmp(bytes), true, 127);
  } catch (const imaging::EZOViImage&) {
  }
  return 0;
}
