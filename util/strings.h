#pragma once
// 1-based string helpers. Positions count bytes of the UTF-8 text, start at 1 and
// 0 means "not found". Cuts clamp out-of-range starts and counts instead of throwing,
// so algorithms written with 1-based positions stay safe on any input.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace util {

// Position of the first `sub` in `s` at or after `from` (1-based); 0 when absent.
std::size_t Pos(std::string_view sub, std::string_view s, std::size_t from = 1);
// Up to `count` bytes of `s` starting at 1-based `start`; empty when out of range.
std::string Copy(std::string_view s, long long start, long long count);
// Everything from 1-based `start` to the end.
std::string CopyFrom(std::string_view s, long long start);

std::string Trim(std::string_view s);  // drops bytes <= ' ' at both ends
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// Upper/lower case of ASCII and the Latin-1 letters (À-Þ / à-þ); byte lengths never change.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
bool SameText(std::string_view a, std::string_view b);
bool StartsText(std::string_view prefix, std::string_view s);  // ignoring case

// Every occurrence of `from` replaced by `to`, left to right in one pass.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);
std::vector<std::string> Split(std::string_view s, char separator);

// Code-point helpers for UTF-8 text: a multi-byte character is never cut.
std::size_t Utf8Length(std::string_view s);
std::string Utf8Copy(std::string_view s, long long start, long long count);  // 1-based, in code points
std::string Utf8Left(std::string_view s, std::size_t count);

// The most characters of a text received from outside (a peer's answer) that a message or
// a log line shows.
inline constexpr std::size_t kAnswerExcerptLength = 500;
// Such a text as a message or a log line shows it: whole up to kAnswerExcerptLength
// characters; else its first kAnswerExcerptLength followed by "... (resposta de N bytes)".
std::string AnswerExcerpt(std::string_view text);

}  // namespace util
