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
template <bool Upper>
std::string ChangeCase(std::string_view s) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c < 0x80) {
      if (Upper && c >= 'a' && c <= 'z') out[i] = static_cast<char>(c - 32);
      if (!Upper && c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < out.size()) {
      unsigned char d = static_cast<unsigned char>(out[i + 1]);
      if (Upper && d >= 0xA0 && d <= 0xBE && d != 0xB7) out[i + 1] = static_cast<char>(d - 0x20);
      if (!Upper && d >= 0x80 && d <= 0x9E && d != 0x97) out[i + 1] = static_cast<char>(d + 0x20);
      ++i;
    }
  }
  return out;
}
}  // namespace

std::string UpperCase(std::string_view s) { return ChangeCase<true>(s); }
std::string LowerCase(std::string_view s) { return ChangeCase<false>(s); }

bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && UpperCase(a) == UpperCase(b); }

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

std::string AnswerExcerpt(std::string_view text) {
  if (Utf8Length(text) <= kAnswerExcerptLength) return std::string(text);
  return Utf8Left(text, kAnswerExcerptLength) + "... (resposta de " + std::to_string(text.size()) + " bytes)";
}

}  // namespace util
