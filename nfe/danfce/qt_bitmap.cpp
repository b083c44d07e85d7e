/*
 * Copies a bitmap into a Qt image of equal size, writing each scan line as QRgb values, the 32-bit
 * pixels of Format_RGB32.
 */
#include "nfe/danfce/qt_bitmap.h"

namespace nfe {

QImage ToQImage(const imaging::Bitmap& bitmap) {
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  for (int y = 0; y < bitmap.Height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < bitmap.Width(); ++x) {
      const imaging::Rgb rgb = imaging::SepararRGB(bitmap.Pixel(x, y));
      line[x] = qRgb(rgb.red, rgb.green, rgb.blue);
    }
  }
  return image;
}

}  // namespace nfe
