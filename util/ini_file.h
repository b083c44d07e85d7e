#pragma once
// INI file with the semantics shops' Windows tools expect: section and key names match
// ignoring case, values are kept as written (only the blanks around them are dropped),
// the first of repeated keys wins, a missing file reads as empty, comments (";") and
// the order of lines survive a write. Each write is saved at once, atomically.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace util {

class IniFile {
 public:
  // Reads `path` (UTF-8, or Windows-1252 when not valid UTF-8); a missing file is empty.
  explicit IniFile(std::string path);
  // An in-memory INI (writes are not saved anywhere).
  static IniFile FromText(std::string_view text);

  const std::string& FileName() const { return path_; }
  // The file is then written readable by its owner only (it holds passwords or keys).
  void SetOwnerOnly(bool ownerOnly) { ownerOnly_ = ownerOnly; }

  std::string ReadString(std::string_view section, std::string_view key, std::string_view def = {}) const;
  // The value as a whole integer: `def` when missing, not an integer, or beyond the type
  // (a value is read in 64 bits and never wraps into a smaller one).
  int ReadInteger(std::string_view section, std::string_view key, int def) const;
  long long ReadInt64(std::string_view section, std::string_view key, long long def) const;
  // A count or size taken from the file: ReadInt64, and an integer outside [min, max]
  // raises util::ConvertError "Valor inválido em <file name>, chave <key>: <value>".
  long long ReadInRange(std::string_view section, std::string_view key, long long def, long long min,
                        long long max) const;
  double ReadFloat(std::string_view section, std::string_view key, double def) const;
  // Read as an integer: non-zero is true (the Windows form); "True"/"False" are accepted too.
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteFloat(std::string_view section, std::string_view key, double value);
  void WriteBool(std::string_view section, std::string_view key, bool value);  // "1" / "0"
  void DeleteKey(std::string_view section, std::string_view key);
  void EraseSection(std::string_view section);

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  std::vector<std::string> Sections() const;
  std::vector<std::string> SectionKeys(std::string_view section) const;
  std::string ToText() const;

 private:
  struct Line {
    std::string key;  // empty for comments and blank lines
    std::string value;
    std::string raw;  // the line as read, for comments
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
  };

  IniFile() = default;
  void Parse(std::string_view text);
  const Section* Find(std::string_view section) const;
  Section& FindOrAdd(std::string_view section);
  const Line* FindLine(const Section& s, std::string_view key) const;
  void Reindex();
  void Save() const;

  std::string path_;
  bool ownerOnly_ = false;
  std::vector<Section> sections_;                       // sections_[0] holds lines before the first header
  std::unordered_map<std::string, std::size_t> index_;  // upper-cased name -> position
};

}  // namespace util
