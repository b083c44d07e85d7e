#include "util/xml_tag.h"

#include "util/strings.h"

namespace util {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The ">" that ends the tag whose text goes on at `from`, passing over quoted attribute
// values (they may hold a ">"); npos when the tag never ends or a "<" comes first. In a
// declaration (DOCTYPE) a "<" is no end and its internal subset, in brackets, is passed over.
std::size_t EndOfTag(std::string_view text, std::size_t from, bool declaration = false) {
  char quote = 0;
  int brackets = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (declaration && (c == '[' || c == ']')) {
      brackets += c == '[' ? 1 : -1;
    } else if (c == '>' && brackets <= 0) {
      return i;
    } else if (c == '<' && !declaration) {
      return kNone;
    }
  }
  return kNone;
}

// Whether the tag name that begins at text[nameAt] is `name`: `name` followed by a
// character that `follows` accepts.
template <class Follows>
bool Names(std::string_view text, std::size_t nameAt, std::string_view name, Follows follows) {
  const std::size_t next = nameAt + name.size();
  if (next >= text.size()) return false;
  // Names are short: compared in place, which is faster than a call for each tag.
  for (std::size_t k = 0; k < name.size(); ++k)
    if (text[nameAt + k] != name[k]) return false;
  return follows(text[next]);
}

bool EndsStartName(char c) { return IsXmlSpace(c) || c == '/' || c == '>'; }
bool EndsEndName(char c) { return IsXmlSpace(c) || c == '>'; }

bool IsEndTag(std::string_view text, std::size_t at) { return at + 1 < text.size() && text[at + 1] == '/'; }

// The name of the tag at text[at].
std::string_view TagName(std::string_view text, std::size_t at) {
  const std::size_t start = IsEndTag(text, at) ? at + 2 : at + 1;
  std::size_t end = start;
  while (end < text.size() && !IsXmlSpace(text[end]) && text[end] != '/' && text[end] != '>' && text[end] != '<') ++end;
  return text.substr(start, end - start);
}

// Calls `visit` with each attribute of the attribute list [from, end) of one start tag, in
// order, until it returns true or an attribute cannot be read; the attribute it stopped at.
template <class Visit>
std::optional<XmlAttributeSpan> VisitAttributes(std::string_view text, std::size_t from, std::size_t end, Visit visit) {
  std::size_t i = from;
  const auto skipSpaces = [&] {
    while (i < end && IsXmlSpace(text[i])) ++i;
  };
  while (true) {
    skipSpaces();
    const std::size_t nameStart = i;
    while (i < end && !IsXmlSpace(text[i]) && text[i] != '=' && text[i] != '/' && text[i] != '>') ++i;
    if (i == nameStart) return std::nullopt;
    const std::string_view found = text.substr(nameStart, i - nameStart);
    skipSpaces();
    if (i >= end || text[i] != '=') return std::nullopt;
    ++i;
    skipSpaces();
    if (i >= end || (text[i] != '"' && text[i] != '\'')) return std::nullopt;
    const std::size_t close = text.find(text[i], i + 1);
    if (close == kNone) return std::nullopt;
    const XmlAttributeSpan span{nameStart, i + 1, close - i - 1};
    if (visit(found, span)) return span;
    i = close + 1;
  }
}

// The attribute `name` in the attribute list [from, end) of one start tag.
std::optional<XmlAttributeSpan> AttributeOfTag(std::string_view text, std::size_t from, std::size_t end,
                                               std::string_view name) {
  return VisitAttributes(text, from, end,
                         [name](std::string_view found, const XmlAttributeSpan&) { return found == name; });
}

// The "<" of the first start or end tag at or after `from` (which must not stand inside a
// markup), passing over comments, processing instructions, CDATA sections and declarations;
// npos when there is none.
inline std::size_t NextTag(std::string_view text, std::size_t from = 0) {
  for (std::size_t at = text.find('<', from); at != kNone; at = text.find('<', at + 1)) {
    if (!IsSpecialMarkup(text, at)) return at;
    const std::size_t end = EndOfMarkup(text, at);
    if (end == kNone) return kNone;
    at = end - 1;
  }
  return kNone;
}

}  // namespace

std::size_t EndOfMarkup(std::string_view text, std::size_t at) {
  const std::string_view rest = text.substr(at);
  // The closing text is looked for after the whole opening one: "<!-->" opens a comment.
  std::string_view open;
  std::string_view close;
  if (rest.starts_with("<!--")) {
    open = "<!--";
    close = "-->";
  } else if (rest.starts_with("<![CDATA[")) {
    open = "<![CDATA[";
    close = "]]>";
  } else if (rest.starts_with("<?")) {
    open = "<?";
    close = "?>";
  } else {
    const std::size_t end = EndOfTag(text, at + 1, rest.starts_with("<!"));
    return end == kNone ? kNone : end + 1;
  }
  const std::size_t found = text.find(close, at + open.size());
  return found == kNone ? kNone : found + close.size();
}

std::size_t FindStartTag(std::string_view text, std::string_view name, std::size_t from) {
  if (from > text.size()) return kNone;
  for (std::size_t at = NextTag(text, from); at != kNone; at = NextTag(text, at + 1))
    if (Names(text, at + 1, name, EndsStartName)) return at;
  return kNone;
}

std::size_t FindEndTag(std::string_view text, std::string_view name, std::size_t from) {
  if (from > text.size()) return kNone;
  for (std::size_t at = NextTag(text, from); at != kNone; at = NextTag(text, at + 1))
    if (IsEndTag(text, at) && Names(text, at + 2, name, EndsEndName)) return at;
  return kNone;
}

std::optional<XmlElementSpan> FindElement(std::string_view text, std::string_view startName, std::string_view endName,
                                          std::size_t from) {
  const std::size_t start = FindStartTag(text, startName, from);
  if (start == kNone) return std::nullopt;
  const std::size_t startTagEnd = EndOfTag(text, start + 1 + startName.size());
  if (startTagEnd == kNone) return std::nullopt;
  if (text[startTagEnd - 1] == '/') return XmlElementSpan{start, startTagEnd + 1, startTagEnd + 1, startTagEnd + 1};
  // Elements of the end tag's name opened inside this one are closed before it ends.
  int open = 1;
  for (std::size_t at = NextTag(text, startTagEnd + 1); at != kNone; at = NextTag(text, at + 1)) {
    if (IsEndTag(text, at)) {
      if (!Names(text, at + 2, endName, EndsEndName) || --open > 0) continue;
      const std::size_t closeEnd = text.find('>', at + 2 + endName.size());
      if (closeEnd == kNone) return std::nullopt;
      return XmlElementSpan{start, startTagEnd + 1, at, closeEnd + 1};
    }
    if (!Names(text, at + 1, endName, EndsStartName)) continue;
    const std::size_t nestedEnd = EndOfTag(text, at + 1 + endName.size());
    if (nestedEnd == kNone) return std::nullopt;
    if (text[nestedEnd - 1] != '/') ++open;
    at = nestedEnd;
  }
  return std::nullopt;
}

std::optional<XmlElementSpan> FindElementAtDepth(std::string_view text, std::string_view name, int depth,
                                                 std::size_t from) {
  if (from > text.size()) return std::nullopt;
  int open = from == 0 ? 0 : depth;
  for (std::size_t at = NextTag(text, from); at != kNone; at = NextTag(text, at + 1)) {
    if (IsEndTag(text, at)) {
      if (--open < depth) return std::nullopt;
      continue;
    }
    if (open == depth && Names(text, at + 1, name, EndsStartName)) return FindElement(text, name, name, at);
    const std::size_t end = EndOfTag(text, at + 1);
    if (end == kNone) return std::nullopt;
    if (text[end - 1] != '/') ++open;
    at = end;
  }
  return std::nullopt;
}

std::string FirstStartTagName(std::string_view text, std::size_t from, std::size_t to) {
  for (std::size_t at = NextTag(text, from); at != kNone && at < to; at = NextTag(text, at + 1))
    if (!IsEndTag(text, at)) return std::string(TagName(text, at));
  return {};
}

std::optional<XmlAttributeSpan> FindAttribute(std::string_view text, std::string_view name, std::size_t from) {
  if (from > text.size()) return std::nullopt;
  // A text that begins inside a start tag: its attribute list up to the tag's ">".
  std::size_t at = from;
  if (at < text.size() && text[at] != '<') {
    const std::size_t end = EndOfTag(text, at);
    if (end != kNone) {
      if (auto found = AttributeOfTag(text, at, end, name)) return found;
      at = end + 1;
    }
  }
  for (at = NextTag(text, at); at != kNone; at = NextTag(text, at + 1)) {
    if (IsEndTag(text, at)) continue;
    const std::size_t end = EndOfTag(text, at + 1);
    if (end == kNone) return std::nullopt;
    if (auto found = AttributeOfTag(text, at + 1 + TagName(text, at).size(), end, name)) return found;
    at = end;
  }
  return std::nullopt;
}

bool DeclaresDefaultNamespace(std::string_view startTag) { return FindAttribute(startTag, "xmlns").has_value(); }

std::string FirstPrefixedElement(std::string_view text) {
  for (std::size_t at = NextTag(text); at != kNone; at = NextTag(text, at + 1)) {
    const std::string_view name = TagName(text, at);
    if (name.find(':') != std::string_view::npos) return std::string(name);
  }
  return {};
}

std::optional<XmlElementSpan> FindNamedElement(std::string_view Texto, std::string_view Tag, bool ComPrefixo,
                                               bool IgnorarCaixa) {
  if (Tag.empty()) return std::nullopt;
  // Ignoring case searches an upper-case copy, made once for both tries; upper-casing
  // never changes byte lengths, so its offsets stand in the original text.
  const std::string folded = IgnorarCaixa ? UpperCase(Texto) : std::string();
  const std::string_view searched = IgnorarCaixa ? std::string_view(folded) : Texto;
  auto find = [&](std::string_view tag) { return FindElement(searched, IgnorarCaixa ? UpperCase(tag) : tag); };
  if (auto found = find(Tag)) return found;
  if (!ComPrefixo) return std::nullopt;

  const std::string local = ":" + std::string(Tag);
  for (std::size_t at = NextTag(Texto); at != kNone; at = NextTag(Texto, at + 1)) {
    const std::string_view name = TagName(Texto, at);
    if (name.size() > local.size() && name.ends_with(local)) return find(name);
  }
  return std::nullopt;
}

std::string ExtrairConteudoTag(std::string_view Texto, std::string_view Tag, bool ElementoInteiro, bool ComPrefixo,
                               bool IgnorarCaixa) {
  const std::optional<XmlElementSpan> found = FindNamedElement(Texto, Tag, ComPrefixo, IgnorarCaixa);
  if (!found) return {};
  if (ElementoInteiro) return std::string(Texto.substr(found->start, found->end - found->start));
  return std::string(Texto.substr(found->contentStart, found->contentEnd - found->contentStart));
}

std::string ExtrairConteudoPrimeiraTag(const std::vector<std::string>& Tags, std::string_view Texto,
                                       bool ElementoInteiro, bool ComPrefixo, bool IgnorarCaixa) {
  for (const std::string& tag : Tags) {
    std::string content = Trim(ExtrairConteudoTag(Texto, tag, ElementoInteiro, ComPrefixo, IgnorarCaixa));
    if (!content.empty()) return content;
  }
  return {};
}

}  // namespace util
