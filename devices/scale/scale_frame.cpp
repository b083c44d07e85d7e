/*
 * Searches and cuts an answer by position, turning the 0-based results of the standard library
 * into the 1-based ones the parses use.
 */
#include "devices/scale/scale_frame.h"

#include <algorithm>

#include "util/strings.h"

namespace devices::scale_frame {

std::string Char(char c) { return std::string(1, c); }

long long PosOf(std::string_view sub, std::string_view text, long long from) {
  return static_cast<long long>(util::Pos(sub, text, static_cast<std::size_t>(std::max(from, 1LL))));
}

long long PosOf(char c, std::string_view text, long long from) { return PosOf(std::string_view(&c, 1), text, from); }

long long LastPosOf(std::string_view sub, std::string_view text) {
  const std::size_t at = text.rfind(sub);
  return at == std::string_view::npos ? 0 : static_cast<long long>(at) + 1;
}

long long LastPosOf(char c, std::string_view text) { return LastPosOf(std::string_view(&c, 1), text); }

// UpTo("AB;CD", 2, ';') finds the end at 3 and copies 3 - 2 = 1 character, "B"; an end exactly at
// start gives an empty text.
std::string UpTo(std::string_view text, long long start, char end) {
  start = std::max(start, 1LL);
  const long long at = PosOf(end, text, start);
  return at > 0 ? util::Copy(text, start, at - start) : util::CopyFrom(text, start);
}

}  // namespace devices::scale_frame
