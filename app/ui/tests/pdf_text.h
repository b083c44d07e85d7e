#pragma once
// What poppler's tools read from a PDF file: its text (pdftotext, layout kept) and its
// information lines (pdfinfo). An empty text when the tool could not read the file.
#include <cstdio>
#include <string>

namespace pdftest {

inline std::string Run(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

inline std::string Text(const std::string& pdf) { return Run("pdftotext -layout '" + pdf + "' - 2>/dev/null"); }
inline std::string Info(const std::string& pdf) { return Run("pdfinfo '" + pdf + "' 2>/dev/null"); }

// The value of one pdfinfo line ("Pages", "Page size"), without the blanks around it.
inline std::string InfoField(const std::string& pdf, const std::string& field) {
  const std::string info = Info(pdf);
  const std::size_t at = info.find(field + ":");
  if (at == std::string::npos) return "";
  const std::size_t start = info.find_first_not_of(' ', at + field.size() + 1);
  return info.substr(start, info.find('\n', start) - start);
}

}  // namespace pdftest
