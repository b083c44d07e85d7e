/*
 * Turns each question into a fresh file access: a Scenario keeps just a name and a folder, and
 * every lookup or journal line builds its path from the two. The byte converters let raw bytes
 * serve as INI keys, reply values and log text.
 */
#include "standins/printerhooks/standin_scenario.h"

#include <dlfcn.h>

#include <charconv>

#include "util/files.h"
#include "util/ini_file.h"
#include "util/strings.h"

namespace printerhooks {

Scenario::Scenario(const char* name, const void* anchor) : name_(name) {
  Dl_info info{};
  // When dladdr finds no library for the anchor, folder_ stays empty and the paths are joined from
  // an empty folder.
  if (dladdr(anchor, &info) != 0 && info.dli_fname != nullptr) folder_ = util::ExtractFilePath(info.dli_fname);
}

int Scenario::Integer(const std::string& key, int def) const {
  return util::IniFile(util::JoinPath(folder_, name_ + ".ini")).ReadInteger(name_, key, def);
}

std::string Scenario::Text(const std::string& key, const std::string& def, const std::string& section) const {
  return util::IniFile(util::JoinPath(folder_, name_ + ".ini")).ReadString(section.empty() ? name_ : section, key, def);
}

void Scenario::Journal(const std::string& line) const {
  util::AppendToFile(util::JoinPath(folder_, name_ + ".log"), line + "\n");
}

std::string DecimalBytes(std::string_view bytes) {
  std::string text;
  for (const char byte : bytes) {
    if (!text.empty()) text += ' ';
    // Without the cast a byte above 127 could come out negative: 0xE9 must give "233", not "-23".
    text += std::to_string(static_cast<unsigned char>(byte));
  }
  return text;
}

std::string BytesFromDecimal(const std::string& text) {
  std::string bytes;
  for (const std::string& item : util::Split(text, ' ')) {
    int value = -1;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
    // The whole item must be consumed, so "4x" and the empty item between two blanks are dropped,
    // as is "256".
    if (error == std::errc() && end == item.data() + item.size() && value >= 0 && value <= 255)
      bytes += static_cast<char>(value);
  }
  return bytes;
}

}  // namespace printerhooks
