/*
 * Joins the line and its line break before one AppendToFile call.
 */
#include "util/log.h"

#include "util/files.h"

namespace util {

void AppendLogLine(const std::string& path, std::string_view line) {
  std::string text(line);
  text += '\n';
  AppendToFile(path, text);
}

}  // namespace util
