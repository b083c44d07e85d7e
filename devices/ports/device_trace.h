#pragma once
// The device trace file: lines "-- dd/mm hh:nn:ss:zzz text" with CR LF, appended; control
// bytes of the data written as "[ESC]", "[LF]" or their decimal value in brackets.
#include <string>
#include <string_view>

namespace devices {

std::string TraduzirBytes(std::string_view bytes);
// Appends one line stamped with util::Now(); the file is created when missing, its folder
// is not, and a failed write is ignored (the trace never stops the device).
void AppendTraceLine(const std::string& file, std::string_view text);

}  // namespace devices
