/*
 * Encodes a text with libqrencode and paints the resulting modules into a Bitmap. DesenharQRCode
 * clears errno, Encode picks the library call for the requested encoding, and ThrowEncoderError
 * turns a failure into an EZOViImage chosen by errno. Unique pointers with custom deleters own the
 * library objects, so these are released on return and on throw alike.
 */
#include "imaging/qr_code.h"

#include <qrencode.h>

#include <cerrno>
#include <memory>
#include <string>

#include "imaging/image_error.h"
#include "util/cp1252.h"

namespace imaging {

namespace {

constexpr int kQuietZone = 1;
// No symbol holds more characters (version 40, numeric mode, level L).
constexpr std::size_t kMaxCharacters = 7089;

struct QrCodeDeleter {
  void operator()(QRcode* code) const { QRcode_free(code); }
};
struct QrInputDeleter {
  void operator()(QRinput* input) const { QRinput_free(input); }
};
using QrCodePtr = std::unique_ptr<QRcode, QrCodeDeleter>;

[[noreturn]] void ThrowEncoderError(int error) {
  if (error == ERANGE) throw EZOViImage("Texto grande demais para o QR Code");
  if (error == EINVAL) throw EZOViImage("Texto inválido para o modo de codificação do QR Code");
  throw EZOViImage("Falha ao gerar o QR Code");
}

std::string Iso88591(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  // NextCodePoint moves i past the character it reads, so the loop has no step of its own.
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t codePoint = util::NextCodePoint(utf8, i);
    bytes += codePoint <= 0xFF ? static_cast<char>(codePoint) : '?';
  }
  return bytes;
}

QrCodePtr EncodeBytes(std::string_view bytes) {
  return QrCodePtr(QRcode_encodeData(static_cast<int>(bytes.size()),
                                     reinterpret_cast<const unsigned char*>(bytes.data()), 0, QR_ECLEVEL_L));
}

QrCodePtr EncodeInMode(std::string_view text, QRencodeMode mode) {
  std::unique_ptr<QRinput, QrInputDeleter> input(QRinput_new2(0, QR_ECLEVEL_L));
  if (!input) ThrowEncoderError(errno);
  // An empty text skips the append, because the library refuses a segment of length zero.
  if (!text.empty() && QRinput_append(input.get(), mode, static_cast<int>(text.size()),
                                      reinterpret_cast<const unsigned char*>(text.data())) != 0)
    ThrowEncoderError(errno);
  return QrCodePtr(QRcode_encodeInput(input.get()));
}

QrCodePtr Encode(std::string_view text, QrEncoding encoding) {
  // An empty text is an input without segments: the smallest symbol, holding no data.
  if (text.empty()) return EncodeInMode(text, QR_MODE_8);
  switch (encoding) {
    case QrEncoding::kNumeric: return EncodeInMode(text, QR_MODE_NUM);
    case QrEncoding::kAlphanumeric: return EncodeInMode(text, QR_MODE_AN);
    case QrEncoding::kIso88591: return EncodeBytes(Iso88591(text));
    case QrEncoding::kUtf8WithoutBom: return EncodeBytes(text);
    case QrEncoding::kUtf8WithBom: return EncodeBytes("\xEF\xBB\xBF" + std::string(text));
    case QrEncoding::kAuto: break;
  }
  // The automatic split reads a C string, so a text holding a NUL byte goes as bytes.
  if (text.find('\0') != std::string_view::npos) return EncodeBytes(text);
  // The view need not end in a NUL, so a terminated copy is passed. QR_MODE_8 asks for no Kanji
  // segments and the last argument keeps letter case.
  return QrCodePtr(QRcode_encodeString(std::string(text).c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1));
}

}  // namespace

Bitmap DesenharQRCode(std::string_view text, QrEncoding encoding) {
  // Counts UTF-8 bytes before any conversion; the limit also keeps the later casts to int in
  // range.
  if (text.size() > kMaxCharacters) ThrowEncoderError(ERANGE);
  // A value left by an earlier call could otherwise select the wrong message.
  errno = 0;
  const QrCodePtr code = Encode(text, encoding);
  if (!code) ThrowEncoderError(errno);
  const int modules = code->width;
  // The bitmap starts white, so only dark modules are painted: 21 modules give 23 pixels a side.
  Bitmap bitmap(modules + 2 * kQuietZone, modules + 2 * kQuietZone, PixelFormat::kRgb24);
  // The low bit of a data byte tells dark from light; the other bits are flags and are masked off.
  for (int y = 0; y < modules; ++y)
    for (int x = 0; x < modules; ++x)
      if ((code->data[y * modules + x] & 1) != 0) bitmap.SetPixel(x + kQuietZone, y + kQuietZone, kBlack);
  return bitmap;
}

}  // namespace imaging
