#pragma once
// Append-only text logs. Each call appends one line (a line break is added) and never
// truncates the file. Values that must stay secret are never passed here.
#include <string>
#include <string_view>

namespace util {

void AppendLogLine(const std::string& path, std::string_view line);

}  // namespace util
