#include "dfe/xml_append_point.h"

#include <array>

namespace dfe {
namespace {

constexpr std::string_view kEscapesInText[] = {"&lt;", "&gt;", "&amp;"};
constexpr std::string_view kEscapesInAttributes[] = {"&lt;", "&gt;", "&amp;", "&quot;"};

// The length of the escape at the start of `text` from `escapes`; 0 when none starts there.
template <std::size_t N>
std::size_t EscapeAt(std::string_view text, const std::string_view (&escapes)[N]) {
  for (std::string_view escape : escapes) {
    if (text.starts_with(escape)) return escape.size();
  }
  return 0;
}

// Marks the bytes of `stops` in a table of all bytes.
constexpr std::array<bool, 256> Table(std::string_view stops, bool controlAndNonAscii) {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = controlAndNonAscii && (c < 0x20 || c > 0x7e);
  for (const char c : stops) table[static_cast<unsigned char>(c)] = true;
  return table;
}

// Where character data stops being what libxml2 writes back as it reads it: at the next tag,
// at ">" (which it escapes), at a carriage return (which it reads as a line feed) and at any
// reference (it writes the character itself for all but its own escapes).
constexpr std::array<bool, 256> kTextStops = Table("<>&\r", false);
// Where an attribute value stops being what libxml2 writes back: it escapes ">", reads tabs
// as blanks and writes control and non-ASCII characters in its own way.
constexpr std::array<bool, 256> kAttributeStops = Table("\"<>&", true);
// Where a name ends inside a tag.
constexpr std::array<bool, 256> kNameStops = Table(" \t/>=", false);

bool Stop(const std::array<bool, 256>& table, char c) { return table[static_cast<unsigned char>(c)]; }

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
    if (depth_ == 0) return false;
    for (;; ++pos_) {
      while (pos_ < xml_.size() && !Stop(kTextStops, xml_[pos_])) ++pos_;
      if (pos_ == xml_.size()) return false;
      if (xml_[pos_] == '<') return true;
      const std::size_t escape = xml_[pos_] == '&' ? EscapeAt(xml_.substr(pos_), kEscapesInText) : 0;
      if (escape == 0) return false;
      pos_ += escape - 1;
    }
  }

  // The end of an attribute value starting at `from` (its closing quote), when libxml2
  // writes the value back as it is; npos otherwise.
  std::size_t AttributeEnd(std::size_t from, bool namespaceDeclaration) const {
    for (std::size_t i = from;; ++i) {
      while (i < xml_.size() && !Stop(kAttributeStops, xml_[i])) ++i;
      if (i == xml_.size()) return std::string_view::npos;
      if (xml_[i] == '"') return i;
      const std::size_t escape =
          xml_[i] == '&' && !namespaceDeclaration ? EscapeAt(xml_.substr(i), kEscapesInAttributes) : 0;
      if (escape == 0) return std::string_view::npos;
      i += escape - 1;
    }
  }

  std::size_t NameEnd(std::size_t from) const {
    while (from < xml_.size() && !Stop(kNameStops, xml_[from])) ++from;
    return from;
  }

  bool EndTag() {
    const std::size_t end = NameEnd(pos_ + 2);
    if (depth_ == 0 || At(end) != '>') return false;
    if (depth_ == targetDepth_ && !found_) found_ = pos_;
    rootClosed_ = --depth_ == 0;
    pos_ = end + 1;
    return true;
  }

  bool StartTag() {
    if (rootClosed_ || At(pos_ + 1) == '!' || At(pos_ + 1) == '?') return false;
    std::size_t p = NameEnd(pos_ + 1);
    const std::string_view name = xml_.substr(pos_ + 1, p - pos_ - 1);
    bool ordinaryAttributeSeen = false;
    while (At(p) == ' ') {
      const std::size_t equals = NameEnd(p + 1);
      if (At(equals) != '=' || At(equals + 1) != '"') return false;
      const std::string_view attribute = xml_.substr(p + 1, equals - p - 1);
      const bool namespaceDeclaration = attribute == "xmlns" || attribute.starts_with("xmlns:");
      if (namespaceDeclaration && ordinaryAttributeSeen) return false;
      if (!namespaceDeclaration) ordinaryAttributeSeen = true;
      const std::size_t close = AttributeEnd(equals + 2, namespaceDeclaration);
      if (close == std::string_view::npos) return false;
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
