/*
 * Converts between epoch seconds and the layout's date-time text without using the process's own
 * time zone. Formatting adds the offset to the moment and breaks the sum down as UTC; parsing
 * reads the fields as if they were UTC and then takes the offset away. The functions share no
 * state.
 */
#include "standins/sefaz/sefaz_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace sefaz_standin {
namespace {

// Reads exactly `width` digits, so signs and blanks fail. After a failure `value` may hold a
// partial number.
bool ReadNumber(std::string_view text, std::size_t at, std::size_t width, int& value) {
  if (at + width > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

EpochSeconds NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

int StateUtcOffsetMinutes(int cUF) {
  switch (cUF) {
    case 12: return -300;  // AC
    case 11:
    case 13:
    case 14:
    case 50:
    case 51: return -240;  // RO, AM, RR, MS, MT
    default: return -180;
  }
}

std::string FormatDateTime(EpochSeconds moment, int offsetMinutes) {
  // The shifted value is no real moment: 0 at -180 becomes -10800, which prints as
  // 1969-12-31T21:00:00-03:00.
  const std::time_t local = static_cast<std::time_t>(moment + offsetMinutes * 60);
  std::tm parts{};
  gmtime_r(&local, &parts);
  // The sign is printed apart, so hours and minutes come from the absolute offset: -180 gives "-",
  // 03 and 00.
  const int offset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, offsetMinutes < 0 ? '-' : '+', offset / 60,
                offset % 60);
  return text;
}

std::optional<EpochSeconds> ParseDateTime(std::string_view text) {
  std::tm parts{};
  int offsetHours = 0, offsetMinutes = 0;
  // The length test must come first, as the fixed positions after it are read unchecked.
  if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
      !ReadNumber(text, 0, 4, parts.tm_year) || !ReadNumber(text, 5, 2, parts.tm_mon) ||
      !ReadNumber(text, 8, 2, parts.tm_mday) || !ReadNumber(text, 11, 2, parts.tm_hour) ||
      !ReadNumber(text, 14, 2, parts.tm_min) || !ReadNumber(text, 17, 2, parts.tm_sec))
    return std::nullopt;
  const std::string_view zone = text.substr(19);
  int sign = 0;
  if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':' && ReadNumber(zone, 1, 2, offsetHours) &&
      ReadNumber(zone, 4, 2, offsetMinutes))
    sign = zone[0] == '-' ? -1 : 1;
  else if (zone != "Z")
    return std::nullopt;
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  // For "10:00:00-03:00" the sign is -1, so 10800 seconds are added and the result is 13:00 UTC.
  return static_cast<EpochSeconds>(timegm(&parts)) - sign * (offsetHours * 3600 + offsetMinutes * 60);
}

}  // namespace sefaz_standin
