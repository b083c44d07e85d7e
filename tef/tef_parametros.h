#pragma once
// A list of "code=value" entries, in the order they were added, addressed by a 16-bit code:
// the parameters handed to a TEF library and the result items it gives back.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TZOViTEFParametros {
 public:
  int Count() const { return static_cast<int>(entries_.size()); }
  void Clear() { entries_.clear(); }
  // Appends an entry as given, even one that holds no "=".
  void Add(std::string entry) { entries_.push_back(std::move(entry)); }
  const std::string& Strings(int index) const;
  // The text before the first "=" of the entry (the whole entry when it has none).
  std::string Names(int index) const;
  // The text after the first "=" of the entry (empty when it has none).
  std::string ValueFromIndex(int index) const;

  // The value of the entry named by the code in decimal; empty when there is none.
  std::string ValueInfo(std::uint16_t code) const;
  // Replaces the value of the entry, or appends "code=value"; an empty value removes the entry.
  void SetValueInfo(std::uint16_t code, std::string_view value);

 private:
  // Index of the first entry whose name is `name`, or -1.
  int IndexOfName(std::string_view name) const;

  std::vector<std::string> entries_;
};
