#pragma once
// The imaging library's plain bitmaps as Qt images.
#include <QImage>

#include "imaging/bitmap.h"

namespace nfe {

// An RGB image of the bitmap's pixels (a monochrome one through its palette).
QImage ToQImage(const imaging::Bitmap& bitmap);

}  // namespace nfe
