#pragma once
// QR codes (ISO/IEC 18004) painted one pixel per module.
#include <string_view>

#include "imaging/bitmap.h"

namespace imaging {

// How the text is put into the symbol. The text is UTF-8: kIso88591 turns it into
// ISO-8859-1 bytes (a character outside it becomes "?"); the UTF-8 modes store its bytes,
// kUtf8WithBom preceded by the byte-order mark; kNumeric and kAlphanumeric take only texts
// of their character sets; kAuto lets the encoder choose per stretch of text.
enum class QrEncoding { kAuto, kNumeric, kAlphanumeric, kIso88591, kUtf8WithoutBom, kUtf8WithBom };

// An RGB bitmap of the code at error-correction level L with a quiet zone of one module on
// each side: one pixel per module, black for dark modules and white for light ones. Scaling
// is left to the caller. An empty text gives the smallest symbol; a text the mode cannot take
// or one too long for any symbol raises EZOViImage.
Bitmap DesenharQRCode(std::string_view text, QrEncoding encoding);

}  // namespace imaging
