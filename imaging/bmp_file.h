#pragma once
// Windows bitmap files to and from a Bitmap.
#include <string>
#include <string_view>

#include "imaging/bitmap.h"

namespace imaging {

// Reads an uncompressed BMP of 1, 4, 8, 16, 24 or 32 bits per pixel (16 and 32 also with
// bit-field masks), stored bottom-up or top-down. A 1-bit file gives a monochrome bitmap
// with the file's two palette colours; every other depth gives an RGB bitmap. A file whose
// header does not match its contents raises EZOViImage and nothing is read past its end.
Bitmap ReadBmp(std::string_view bmp);

// The bitmap as a BMP file, rows bottom-up: a monochrome bitmap as 1 bit per pixel with its
// palette, an RGB bitmap as 24 bits per pixel.
std::string WriteBmp(const Bitmap& bitmap);

}  // namespace imaging
