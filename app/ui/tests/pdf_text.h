#pragma once
// What poppler's tools read from a PDF file: its text (pdftotext, layout kept), its
// information lines (pdfinfo) and its pages with each word's box (pdftotext -bbox). An empty
// text, or no pages, when the tool could not read the file.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

// A word and its box, in points from the page's top left corner.
struct Word {
  std::string text;
  double xMin = 0;
  double yMin = 0;
  double xMax = 0;
  double yMax = 0;
};

// A page's size in points and its words in reading order.
struct Page {
  double width = 0;
  double height = 0;
  std::vector<Word> words;
};

// The number in attribute `name` of the tag that starts at `tag`.
inline double Attribute(const std::string& html, std::size_t tag, const std::string& name) {
  const std::size_t at = html.find(name + "=\"", tag);
  return at == std::string::npos ? 0 : std::atof(html.c_str() + at + name.size() + 2);
}

inline std::vector<Page> Pages(const std::string& pdf) {
  const std::string html = Run("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
  std::vector<Page> pages;
  for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    if (html.compare(at, 6, "<page ") == 0) {
      pages.push_back({Attribute(html, at, "width"), Attribute(html, at, "height"), {}});
    } else if (html.compare(at, 6, "<word ") == 0 && !pages.empty()) {
      const std::size_t start = html.find('>', at) + 1;
      pages.back().words.push_back({html.substr(start, html.find('<', start) - start), Attribute(html, at, "xMin"),
                                    Attribute(html, at, "yMin"), Attribute(html, at, "xMax"),
                                    Attribute(html, at, "yMax")});
    }
  }
  return pages;
}

}  // namespace pdftest
