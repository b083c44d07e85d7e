#include "dfe/xml_append_point.h"

namespace dfe {
namespace {

constexpr std::string_view kEscapesInText[] = {"&lt;", "&gt;", "&amp;"};
constexpr std::string_view kEscapesInAttributes[] = {"&lt;", "&gt;", "&amp;", "&quot;"};

template <std::size_t N>
bool StartsWithAny(std::string_view text, const std::string_view (&prefixes)[N]) {
  for (std::string_view prefix : prefixes) {
    if (text.starts_with(prefix)) return true;
  }
  return false;
}

// Character data that libxml2 writes back as it reads it: it escapes ">", reads a
// carriage return as a line feed and turns every other reference into the character itself.
bool TextKept(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '>' || c == '\r' || (c == '&' && !StartsWithAny(text.substr(i), kEscapesInText))) return false;
  }
  return true;
}

// An attribute value that libxml2 writes back as it reads it: it escapes ">", writes
// tabs (read as blanks) and non-ASCII characters in its own way, and writes namespace
// names without escaping anything.
bool AttributeKept(std::string_view value, bool namespaceDeclaration) {
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto c = static_cast<unsigned char>(value[i]);
    if (c < 0x20 || c > 0x7e || c == '>' || c == '<') return false;
    if (c == '&' && (namespaceDeclaration || !StartsWithAny(value.substr(i), kEscapesInAttributes))) return false;
  }
  return true;
}

// The first of `xml` from `from` on that is a blank, a tab, "/", ">" or, when asked, "=";
// the size of `xml` when none.
std::size_t NameEnd(std::string_view xml, std::size_t from, bool equalsEnds) {
  for (; from < xml.size(); ++from) {
    const char c = xml[from];
    if (c == ' ' || c == '\t' || c == '/' || c == '>' || (equalsEnds && c == '=')) return from;
  }
  return from;
}

std::string_view LocalName(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

class Scanner {
 public:
  Scanner(std::string_view xml, std::string_view element) : xml_(xml), element_(element) {}

  std::optional<std::size_t> Run() {
    if (!xml_.starts_with('<')) return std::nullopt;
    while (pos_ < xml_.size()) {
      const bool ok = xml_[pos_] != '<' ? Text() : xml_.compare(pos_, 2, "</") == 0 ? EndTag() : StartTag();
      if (!ok) return std::nullopt;
    }
    if (depth_ != 0) return std::nullopt;
    return found_;
  }

 private:
  char At(std::size_t i) const { return i < xml_.size() ? xml_[i] : '\0'; }

  bool Text() {
    const std::size_t next = xml_.find('<', pos_);
    if (depth_ == 0 || next == std::string_view::npos || !TextKept(xml_.substr(pos_, next - pos_))) return false;
    pos_ = next;
    return true;
  }

  bool EndTag() {
    const std::size_t end = NameEnd(xml_, pos_ + 2, false);
    if (depth_ == 0 || At(end) != '>') return false;
    if (depth_ == targetDepth_ && !found_) found_ = pos_;
    rootClosed_ = --depth_ == 0;
    pos_ = end + 1;
    return true;
  }

  bool StartTag() {
    if (rootClosed_ || At(pos_ + 1) == '!' || At(pos_ + 1) == '?') return false;
    std::size_t p = NameEnd(xml_, pos_ + 1, false);
    const std::string_view name = xml_.substr(pos_ + 1, p - pos_ - 1);
    bool ordinaryAttributeSeen = false;
    while (At(p) == ' ') {
      const std::size_t equals = NameEnd(xml_, p + 1, true);
      if (At(equals) != '=' || At(equals + 1) != '"') return false;
      const std::size_t close = xml_.find('"', equals + 2);
      if (close == std::string_view::npos) return false;
      const std::string_view attribute = xml_.substr(p + 1, equals - p - 1);
      const bool namespaceDeclaration = attribute == "xmlns" || attribute.starts_with("xmlns:");
      if (namespaceDeclaration && ordinaryAttributeSeen) return false;
      if (!namespaceDeclaration) ordinaryAttributeSeen = true;
      if (!AttributeKept(xml_.substr(equals + 2, close - equals - 2), namespaceDeclaration)) return false;
      p = close + 1;
    }
    if (At(p) != '>') return false;
    ++depth_;
    if (targetDepth_ == 0 && (element_.empty() ? depth_ == 1 : LocalName(name) == element_)) targetDepth_ = depth_;
    pos_ = p + 1;
    return true;
  }

  std::string_view xml_;
  std::string_view element_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  int targetDepth_ = 0;
  bool rootClosed_ = false;
  std::optional<std::size_t> found_;
};

}  // namespace

std::optional<std::size_t> AppendPoint(std::string_view xml, std::string_view elemento) {
  return Scanner(xml, elemento).Run();
}

}  // namespace dfe
