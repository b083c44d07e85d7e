#include "util/plain_text.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>

#include "util/cp1252.h"
#include "util/strings.h"

namespace util {

std::string PreencherAEsquerda(std::string_view Texto, int Tamanho, char Caractere) {
  if (Tamanho <= 0) return {};
  const std::size_t wanted = static_cast<std::size_t>(Tamanho);
  const std::size_t length = Utf8Length(Texto);
  if (length >= wanted) return Utf8Left(Texto, wanted);
  std::string out(wanted - length, Caractere);
  out.append(Texto);
  return out;
}

std::string SomenteDigitos(std::string_view Texto) {
  std::string out;
  for (char c : Texto)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

namespace {

// What each Windows-1252 byte becomes: the Latin-1 letters fold to ASCII, and every
// byte that is not backspace, LF, CR or printable ASCII becomes a blank.
constexpr std::array<char, 256> MakeFoldingTable() {
  std::array<char, 256> table{};
  for (int b = 0; b < 256; ++b) {
    const bool kept = b == 8 || b == 10 || b == 13 || (b >= 32 && b <= 126);
    table[static_cast<std::size_t>(b)] = kept ? static_cast<char>(b) : ' ';
  }
  // Bytes 192-255 (À .. ÿ), in order.
  constexpr std::string_view kLatin1Letters =
      "AAAAAAACEEEEIIII"   // 192-207: À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï
      "DNOOOOOx0UUUUYbB"   // 208-223: Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
      "aaaaaaaceeeeiiii"   // 224-239: à á â ã ä å æ ç è é ê ë ì í î ï
      "onooooo/0uuuuyby";  // 240-255: ð ñ ò ó ô õ ö ÷ ø ù ú û ü ý þ ÿ
  for (std::size_t k = 0; k < kLatin1Letters.size(); ++k) table[192 + k] = kLatin1Letters[k];
  return table;
}

constexpr std::array<char, 256> kFolding = MakeFoldingTable();

}  // namespace

std::string RemoverAcentos(std::string_view Texto) {
  std::string bytes = Utf8ToCp1252(Texto);
  for (char& c : bytes) c = kFolding[static_cast<unsigned char>(c)];
  return bytes;
}

std::string ReplaceLineBreaks(std::string_view text, std::string_view with) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out.append(with);
    } else {
      out += c;
    }
  }
  return out;
}

std::string TrocarQuebraDeLinha(std::string_view Texto, std::string_view NovaQuebra) {
  const bool noLineBreak = Texto.find('\r') == std::string_view::npos && Texto.find('\n') == std::string_view::npos;
  if (noLineBreak || Trim(Texto).empty()) return std::string(Texto);
  return ReplaceLineBreaks(Texto, NovaQuebra);
}

bool TextoVazio(std::string_view Texto) { return Texto.empty(); }

namespace {

// The bidirectional controls (U+061C, U+200E, U+200F, U+202A-U+202E, U+2066-U+2069) in UTF-8.
constexpr std::string_view kBidiControls[] = {
    "\xD8\x9C",     "\xE2\x80\x8E", "\xE2\x80\x8F", "\xE2\x80\xAA", "\xE2\x80\xAB", "\xE2\x80\xAC",
    "\xE2\x80\xAD", "\xE2\x80\xAE", "\xE2\x81\xA6", "\xE2\x81\xA7", "\xE2\x81\xA8", "\xE2\x81\xA9",
};
// The line breaks of OneLine in UTF-8, CR LF before a lone CR: CR LF, CR, LF, VT, FF, U+0085,
// U+2028, U+2029.
constexpr std::string_view kLineBreaks[] = {"\r\n", "\r", "\n", "\v", "\f", "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"};

// The length of the first of `marks` that `text` starts with; 0 when it starts with none.
std::size_t MarkAt(std::string_view text, std::span<const std::string_view> marks) {
  const auto mark =
      std::find_if(marks.begin(), marks.end(), [text](std::string_view m) { return text.starts_with(m); });
  return mark == marks.end() ? 0 : mark->size();
}

}  // namespace

std::string RemoveBidiControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t control = MarkAt(text.substr(i), kBidiControls)) {
      i += control;
      continue;
    }
    out += text[i++];
  }
  return out;
}

std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::string_view rest = text.substr(i);
    if (const std::size_t lineBreak = MarkAt(rest, kLineBreaks)) {
      out += ' ';
      i += lineBreak;
    } else if (const std::size_t control = MarkAt(rest, kBidiControls)) {
      i += control;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace util
