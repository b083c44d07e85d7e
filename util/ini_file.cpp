/*
 * Keeps an INI text as a list of sections, each a list of lines in their order, and serves reads
 * and writes by name from it. Parse builds the list and Reindex maps upper-cased section names to
 * positions in it; lookups go through Find and then FindLine. A write changes the list, then Save
 * rewrites the whole file if there is a path. Pointers into the list hold only until a section is
 * added or erased, and index_ must change together with sections_.
 */
#include "util/ini_file.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "util/errors.h"
#include "util/files.h"
#include "util/number_format.h"
#include "util/strings.h"

namespace util {

IniFile::IniFile(std::string path) : path_(std::move(path)) {
  Parse(FileExists(path_) ? ReadTextFile(path_) : std::string());
}

IniFile IniFile::FromText(std::string_view text) {
  IniFile ini;
  ini.Parse(text);
  return ini;
}

void IniFile::Parse(std::string_view text) {
  // The nameless first section must exist before the loop, since sections_.back() takes the lines
  // that precede the first header.
  sections_.assign(1, Section{});
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(start, end - start);
    // Accepts CRLF text; ToText writes back "\n" alone.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    start = end + 1;
    const std::string line = Trim(raw);
    if (line.size() >= 2 && line.front() == '[' && line.find(']') != std::string::npos) {
      // The name ends at the first "]", and blanks inside the brackets are dropped: "[ Caixa ]"
      // gives "Caixa".
      sections_.push_back(Section{Trim(line.substr(1, line.find(']') - 1)), {}});
      continue;
    }
    const auto eq = line.find('=');
    // These lines are kept raw with an empty key, the mark by which lookups skip them and ToText
    // copies them unchanged.
    if (line.empty() || line[0] == ';' || line[0] == '#' || eq == std::string::npos || eq == 0) {
      sections_.back().lines.push_back(Line{{}, {}, std::string(raw)});
      continue;
    }
    // Only the first "=" separates, so "a=b=c" gives the key "a" and the value "b=c".
    sections_.back().lines.push_back(Line{Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), {}});
  }
  Reindex();
}

void IniFile::Reindex() {
  index_.clear();
  // Starts at 1, so the lines before the first header cannot be reached by name. emplace keeps an
  // existing entry, so of repeated section names the first one answers.
  for (std::size_t i = 1; i < sections_.size(); ++i) index_.emplace(UpperCase(sections_[i].name), i);
}

const IniFile::Section* IniFile::Find(std::string_view section) const {
  const auto it = index_.find(UpperCase(Trim(section)));
  return it == index_.end() ? nullptr : &sections_[it->second];
}

IniFile::Section& IniFile::FindOrAdd(std::string_view section) {
  if (const Section* s = Find(section)) return const_cast<Section&>(*s);
  sections_.push_back(Section{Trim(section), {}});
  index_.emplace(UpperCase(Trim(section)), sections_.size() - 1);
  return sections_.back();
}

const IniFile::Line* IniFile::FindLine(const Section& s, std::string_view key) const {
  const std::string wanted = Trim(key);
  for (const Line& line : s.lines)
    if (!line.key.empty() && SameText(line.key, wanted)) return &line;
  return nullptr;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  const Section* s = Find(section);
  const Line* line = s ? FindLine(*s, key) : nullptr;
  // A key present with an empty value returns that empty text, not `def`; the numeric readers then
  // treat it as missing.
  return line ? line->value : std::string(def);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
  const long long value = ReadInt64(section, key, def);
  // 3000000000 fits in 64 bits but not in int, so it gives `def` instead of a wrapped number.
  return value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max() ? def
                                                                                            : static_cast<int>(value);
}

long long IniFile::ReadInt64(std::string_view section, std::string_view key, long long def) const {
  const std::string text = ReadString(section, key);
  if (text.empty()) return def;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success.
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // Text left after the digits, as in "12abc", also gives `def`.
  return end && *end == '\0' && errno != ERANGE ? value : def;
}

long long IniFile::ReadInRange(std::string_view section, std::string_view key, long long def, long long min,
                               long long max) const {
  const long long value = ReadInt64(section, key, def);
  // The default is checked too, so `def` must lie within `min` and `max`.
  if (value < min || value > max)
    throw ConvertError("Valor inválido em " + ExtractFileName(path_) + ", chave " + std::string(key) + ": " +
                       std::to_string(value));
  return value;
}

double IniFile::ReadFloat(std::string_view section, std::string_view key, double def) const {
  std::string text = ReadString(section, key);
  if (text.empty()) return def;
  // Both "1,5" and "1.5" read as 1.5. With a thousands separator, "1.234,5" becomes "1.234.5",
  // which TryParseDouble refuses, so `def` is returned.
  for (char& c : text)
    if (c == ',') c = '.';
  double value = def;
  return TryParseDouble(text, value) ? value : def;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  const std::string text = ReadString(section, key);
  if (SameText(text, "true")) return true;
  if (SameText(text, "false")) return false;
  // Other text that is no integer, such as "yes", gives `def`; "-1" gives true.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  Section& s = FindOrAdd(section);
  if (const Line* line = FindLine(s, key)) {
    const_cast<Line*>(line)->value = Trim(value);
  } else {
    // New keys go after the last key of the section, before trailing blank lines.
    auto at = s.lines.end();
    while (at != s.lines.begin() && std::prev(at)->key.empty() && Trim(std::prev(at)->raw).empty()) --at;
    s.lines.insert(at, Line{Trim(key), Trim(value), {}});
  }
  Save();
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
  WriteString(section, key, DoubleToText(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
  const Section* s = Find(section);
  if (!s) return;
  auto& lines = const_cast<Section*>(s)->lines;
  const std::string wanted = Trim(key);
  // All repeats go, or deleting the first would bring a later one into effect.
  std::erase_if(lines, [&](const Line& l) { return !l.key.empty() && SameText(l.key, wanted); });
  Save();
}

void IniFile::EraseSection(std::string_view section) {
  const Section* s = Find(section);
  if (!s) return;
  sections_.erase(sections_.begin() + (s - sections_.data()));
  // Later sections have moved down by one place, so the stored positions must be rebuilt.
  Reindex();
  Save();
}

bool IniFile::SectionExists(std::string_view section) const { return Find(section) != nullptr; }

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  const Section* s = Find(section);
  return s && FindLine(*s, key);
}

std::vector<std::string> IniFile::Sections() const {
  std::vector<std::string> names;
  for (std::size_t i = 1; i < sections_.size(); ++i) names.push_back(sections_[i].name);
  return names;
}

std::vector<std::string> IniFile::SectionKeys(std::string_view section) const {
  std::vector<std::string> keys;
  if (const Section* s = Find(section))
    for (const Line& line : s->lines)
      if (!line.key.empty()) keys.push_back(line.key);
  return keys;
}

std::string IniFile::ToText() const {
  std::string out;
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    // The first section has no header. Keys are written without blanks around "=", so "a = 1"
    // returns as "a=1".
    if (i > 0) out += "[" + sections_[i].name + "]\n";
    for (const Line& line : sections_[i].lines)
      out += line.key.empty() ? line.raw + "\n" : line.key + "=" + line.value + "\n";
  }
  return out;
}

void IniFile::Save() const {
  if (!path_.empty()) WriteFileAtomic(path_, ToText(), ownerOnly_);
}

}  // namespace util
