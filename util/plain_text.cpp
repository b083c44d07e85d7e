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

namespace {

struct CodePointRange {
  char32_t first;
  char32_t last;
};

bool InRanges(char32_t cp, std::span<const CodePointRange> ranges) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [cp](const CodePointRange& range) { return cp >= range.first && cp <= range.last; });
}

// Unicode's format characters (category Cf): the direction controls, the zero-width ones, the
// byte order mark, the soft hyphen, the invisible operators, the tags... Nothing of them shows,
// and some reorder or hide what follows.
constexpr CodePointRange kFormatCharacters[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};
// The blanks other than the ASCII space: Unicode's space separators (category Zs) and the
// characters drawn as nothing (the Hangul fillers, the blank Braille pattern).
constexpr CodePointRange kUnicodeBlanks[] = {
    {0x00A0, 0x00A0}, {0x115F, 0x1160}, {0x1680, 0x1680}, {0x2000, 0x200A}, {0x202F, 0x202F},
    {0x205F, 0x205F}, {0x2800, 0x2800}, {0x3000, 0x3000}, {0x3164, 0x3164}, {0xFFA0, 0xFFA0},
};

// What one line of outside text makes of a character.
enum class Shown {
  Kept,     // shown as it is
  Blank,    // shown as it is, a blank (the ASCII space or a Unicode one)
  Break,    // a control or a line break: a blank instead
  Dropped,  // a format character: nothing instead
  Invalid,  // bytes that are no character, or a noncharacter: U+FFFD instead
};

Shown ShownAs(char32_t cp, bool invalid) {
  if (invalid) return Shown::Invalid;
  if (cp == ' ') return Shown::Blank;
  if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029) return Shown::Break;
  if (cp < 0x7F) return Shown::Kept;
  if ((cp & 0xFFFE) == 0xFFFE || (cp >= 0xFDD0 && cp <= 0xFDEF)) return Shown::Invalid;
  if (InRanges(cp, kFormatCharacters)) return Shown::Dropped;
  if (InRanges(cp, kUnicodeBlanks)) return Shown::Blank;
  return Shown::Kept;
}

// Calls `each(shown, bytes)` for each character of `text` decoded as UTF-8, a byte that starts
// no character being one character by itself, so bytes on either side of a character are never
// read as one; CR LF is one character.
template <class Each>
void ForEachCharacter(std::string_view text, Each&& each) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const char32_t cp = NextCodePoint(text, i);
    // A U+FFFD decoded from one byte is that byte refused; the character's own three bytes are valid.
    const bool invalid = cp == 0xFFFD && i - start == 1;
    if (cp == '\r' && i < text.size() && text[i] == '\n') ++i;
    each(ShownAs(cp, invalid), text.substr(start, i - start));
  }
}

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

}  // namespace

std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  ForEachCharacter(text, [&out](Shown shown, std::string_view bytes) {
    switch (shown) {
      case Shown::Kept:
      case Shown::Blank: out.append(bytes); break;
      case Shown::Break: out += ' '; break;
      case Shown::Dropped: break;
      case Shown::Invalid: out.append(kReplacementCharacter); break;
    }
  });
  return out;
}

bool BlankLine(std::string_view text) {
  bool blank = true;
  ForEachCharacter(text, [&blank](Shown shown, std::string_view) {
    if (shown == Shown::Kept || shown == Shown::Invalid) blank = false;
  });
  return blank;
}

std::string EscapedAnswer(std::string_view bytes) {
  const std::string_view logged = bytes.substr(0, kLoggedAnswerBytes);
  std::string out;
  out.reserve(logged.size());
  // A byte of printable ASCII is a character by itself, never part of another, and stays as it
  // is but for the backslash: its runs are copied whole, the characters between them read one
  // by one.
  const auto plain = [](char c) { return c >= ' ' && c <= '~' && c != '\\'; };
  for (auto from = logged.begin(); from != logged.end();) {
    const auto others = std::find_if_not(from, logged.end(), plain);
    out.append(from, others);
    from = std::find_if(others, logged.end(), plain);
    ForEachCharacter(std::string_view(others, from), [&out](Shown shown, std::string_view character) {
      if (shown == Shown::Kept && character != "\\") {
        out.append(character);
        return;
      }
      static constexpr char kHex[] = "0123456789ABCDEF";
      for (const char c : character) {
        const auto b = static_cast<unsigned char>(c);
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 0x0F];
      }
    });
  }
  if (logged.size() < bytes.size()) out += "...";
  return out;
}

}  // namespace util
