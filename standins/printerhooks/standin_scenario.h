#pragma once
// What a stand-in printer library answers, and what it was asked. The scenario is the INI
// file "<name>.ini" in the folder the library was loaded from, read at every call so a test
// may change it between calls; a missing file or key gives the call's default. Every call
// is appended as one line to "<name>.log" beside it, bytes written as decimal values
// separated by blanks ("27 64").
#include <string>
#include <string_view>

namespace printerhooks {

class Scenario {
 public:
  // `name`: the library's name without "lib" and ".so"; `anchor`: any function of the library.
  Scenario(const char* name, const void* anchor);

  int Integer(const std::string& key, int def) const;
  // `section` [name] unless another is given.
  std::string Text(const std::string& key, const std::string& def, const std::string& section = {}) const;
  void Journal(const std::string& line) const;

 private:
  std::string name_;
  std::string folder_;
};

// "27 64" for the bytes 27 and 64, and back; a value that is no number 0..255 is left out.
std::string DecimalBytes(std::string_view bytes);
std::string BytesFromDecimal(const std::string& text);

}  // namespace printerhooks
