/*
 * Turns UTF-8 text into the bytes of a printer's code page. CodificarPaginaCodigo picks the route:
 * a temporary DosCodePage over iconv for the DOS pages, the util functions for CP1252 and for text
 * without accents, and an unchanged copy for UTF-8.
 */
#include "devices/printer/pos_code_page.h"

#include <iconv.h>

#include "util/cp1252.h"
#include "util/plain_text.h"

namespace devices {

namespace {

// The DOS code pages through the C library's converters.
class DosCodePage {
 public:
  explicit DosCodePage(const char* charset) : converter_(::iconv_open(charset, "UTF-8")) {
    // A constructor that throws leaves the destructor unrun, so an invalid converter is never
    // closed.
    if (converter_ == kInvalid) throw EPosPrinterException(std::string("Página de código não disponível: ") + charset);
  }
  ~DosCodePage() { ::iconv_close(converter_); }
  DosCodePage(const DosCodePage&) = delete;
  DosCodePage& operator=(const DosCodePage&) = delete;

  // One character at a time, so that a character the page lacks becomes "?" alone.
  std::string Encode(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
      std::string character;
      util::AppendUtf8(character, util::NextCodePoint(utf8, i));
      out += EncodeOne(character);
    }
    return out;
  }

 private:
  static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);

  char EncodeOne(std::string& character) {
    char* in = character.data();
    std::size_t inLeft = character.size();
    char encoded = '?';
    char* out = &encoded;
    std::size_t outLeft = 1;
    // There is room for one output byte, since each character of these pages is a single byte.
    const std::size_t result = ::iconv(converter_, &in, &inLeft, &out, &outLeft);
    ::iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    // The result is -1 on an error and above zero when iconv put in a substitute of its own; both
    // give "?".
    return result == 0 && inLeft == 0 && outLeft == 0 ? encoded : '?';
  }

  iconv_t converter_;
};

}  // namespace

std::string CodificarPaginaCodigo(std::string_view utf8, TZOViPosPaginaCodigo pagina) {
  switch (pagina) {
    case pcNone: return util::RemoverAcentos(utf8);
    case pc437: return DosCodePage("IBM437").Encode(utf8);
    case pc850: return DosCodePage("IBM850").Encode(utf8);
    case pc852: return DosCodePage("IBM852").Encode(utf8);
    case pc860: return DosCodePage("IBM860").Encode(utf8);
    case pc1252: return util::Utf8ToCp1252(utf8);
    case pcUTF8: break;
  }
  return std::string(utf8);
}

}  // namespace devices
