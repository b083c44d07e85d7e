#pragma once
// The control bytes that frame a scale's answer, and 1-based positions in an answer as the
// drivers' field descriptions count them: 0 means "not found", and a start of 0 or less
// counts as 1.
#include <string>
#include <string_view>

namespace devices::scale_frame {

constexpr char kSoh = 0x01;
constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kEot = 0x04;
constexpr char kEnq = 0x05;
constexpr char kAck = 0x06;
constexpr char kTab = 0x09;
constexpr char kLf = 0x0A;
constexpr char kCr = 0x0D;

// The text of the one byte `c`.
std::string Char(char c);
// Position of the first `sub` (or `c`) at or after `from`.
long long PosOf(std::string_view sub, std::string_view text, long long from = 1);
long long PosOf(char c, std::string_view text, long long from = 1);
// Position of the last `sub` (or `c`).
long long LastPosOf(std::string_view sub, std::string_view text);
long long LastPosOf(char c, std::string_view text);
// The text from `start` up to before the first `end` after it; the rest of the text when
// there is none.
std::string UpTo(std::string_view text, long long start, char end);

}  // namespace devices::scale_frame
