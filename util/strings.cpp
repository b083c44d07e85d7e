#include "util/strings.h"

#include <algorithm>

namespace util {

std::size_t Pos(std::string_view sub, std::string_view s, std::size_t from) {
  if (from < 1) from = 1;
  if (sub.empty() || from > s.size()) return 0;
  const std::size_t at = s.find(sub, from - 1);
  return at == std::string_view::npos ? 0 : at + 1;
}

std::string Copy(std::string_view s, long long start, long long count) {
  if (start < 1) start = 1;
  if (count <= 0 || static_cast<unsigned long long>(start) > s.size()) return {};
  const std::size_t offset = static_cast<std::size_t>(start - 1);
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), s.size() - offset);
  return std::string(s.substr(offset, n));
}

std::string CopyFrom(std::string_view s, long long start) {
  return Copy(s, start, static_cast<long long>(s.size()) + 1);
}

namespace {
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
}  // namespace

std::string TrimLeft(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && IsBlank(s[b])) ++b;
  return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(0, e));
}

std::string Trim(std::string_view s) { return TrimLeft(TrimRight(s)); }

namespace {
// Latin-1 letters in UTF-8 are C3 80..C3 BF; upper case C3 80..C3 9E (minus ×),
// lower case C3 A0..C3 BE (minus ÷). Their case pairs differ by 0x20 in the second byte.
// `c` in the other case, `second` telling that it is the byte after a C3: only ASCII letters
// change otherwise.
template <bool Upper>
unsigned char CaseOf(unsigned char c, bool second) {
  if (second) {
    if (Upper && c >= 0xA0 && c <= 0xBE && c != 0xB7) return static_cast<unsigned char>(c - 0x20);
    if (!Upper && c >= 0x80 && c <= 0x9E && c != 0x97) return static_cast<unsigned char>(c + 0x20);
    return c;
  }
  if (Upper && c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if (!Upper && c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  return c;
}

// Whether the byte after the one at `i`, `c`, is the second byte of a Latin-1 letter: `c` is
// a C3 that is not itself one, and a byte follows it.
bool LeadsLatin1(unsigned char c, bool second, std::size_t i, std::size_t size) {
  return !second && c == 0xC3 && i + 1 < size;
}

template <bool Upper>
std::string ChangeCase(std::string_view s) {
  std::string out(s);
  bool second = false;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(out[i]);
    out[i] = static_cast<char>(CaseOf<Upper>(c, second));
    second = LeadsLatin1(c, second, i, out.size());
  }
  return out;
}
}  // namespace

std::string UpperCase(std::string_view s) { return ChangeCase<true>(s); }
std::string LowerCase(std::string_view s) { return ChangeCase<false>(s); }

bool SameText(std::string_view a, std::string_view b) {
  // UpperCase(a) == UpperCase(b) byte by byte, with no copy: while they agree, a C3 of one is
  // a C3 of the other, so both read the next byte alike.
  if (a.size() != b.size()) return false;
  bool second = false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(a[i]);
    if (CaseOf<true>(c, second) != CaseOf<true>(static_cast<unsigned char>(b[i]), second)) return false;
    second = LeadsLatin1(c, second, i, a.size());
  }
  return true;
}

bool StartsText(std::string_view prefix, std::string_view s) {
  return s.size() >= prefix.size() && SameText(prefix, s.substr(0, prefix.size()));
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (true) {
    const std::size_t at = s.find(from, i);
    if (at == std::string_view::npos) break;
    out.append(s, i, at - i);
    out.append(to);
    i = at + from.size();
  }
  out.append(s, i, std::string_view::npos);
  return out;
}

std::vector<std::string> Split(std::string_view s, char separator) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (true) {
    const std::size_t at = s.find(separator, i);
    parts.emplace_back(s.substr(i, at == std::string_view::npos ? std::string_view::npos : at - i));
    if (at == std::string_view::npos) break;
    i = at + 1;
  }
  return parts;
}

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
// Byte offset of the code point with 0-based index `n` (or the size when past the end).
std::size_t OffsetOfCodePoint(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  while (i < s.size() && n > 0) {
    ++i;
    while (i < s.size() && IsContinuation(static_cast<unsigned char>(s[i]))) ++i;
    --n;
  }
  return i;
}
}  // namespace

std::size_t Utf8Length(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}

std::string Utf8Copy(std::string_view s, long long start, long long count) {
  if (start < 1) start = 1;
  if (count <= 0) return {};
  const std::size_t b = OffsetOfCodePoint(s, static_cast<std::size_t>(start - 1));
  const std::size_t e = b + OffsetOfCodePoint(s.substr(b), static_cast<std::size_t>(count));
  return std::string(s.substr(b, e - b));
}

std::string Utf8Left(std::string_view s, std::size_t count) {
  return std::string(s.substr(0, OffsetOfCodePoint(s, count)));
}

namespace {

// Whether `s` has no more than `most` code points (as Utf8Length counts them), read no further
// than needed to tell.
bool AtMostCodePoints(std::string_view s, std::size_t most) {
  std::size_t n = 0;
  for (const unsigned char c : s)
    if (!IsContinuation(c) && ++n > most) return false;
  return true;
}

}  // namespace

std::string AnswerExcerpt(std::string_view text) {
  if (AtMostCodePoints(text, kAnswerExcerptLength)) return std::string(text);
  return Utf8Left(text, kAnswerExcerptLength) + "... (resposta de " + std::to_string(text.size()) + " bytes)";
}

}  // namespace util
