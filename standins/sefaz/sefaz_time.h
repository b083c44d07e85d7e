#pragma once
// The moments the stand-in writes and reads: seconds since the Unix epoch, shown as the
// layout's "YYYY-MM-DDThh:mm:ss-03:00" in the state's zone.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sefaz_standin {

using EpochSeconds = std::int64_t;

EpochSeconds NowSeconds();

// The UTC offset of a state's legal time today, in minutes (-180 for SP; Brazil keeps no
// daylight-saving time since 2019).
int StateUtcOffsetMinutes(int cUF);

// "2024-05-10T10:00:00-03:00" for `moment` seen at `offsetMinutes` from UTC.
std::string FormatDateTime(EpochSeconds moment, int offsetMinutes);

// The moment of a layout date-time with its offset ("Z" or "+hh:mm"/"-hh:mm"); nullopt
// when the text is none.
std::optional<EpochSeconds> ParseDateTime(std::string_view text);

}  // namespace sefaz_standin
