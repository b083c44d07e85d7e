#include "util/xml_tag.h"

#include "util/strings.h"

namespace util {

namespace {

// First `needle` at or after `from` whose next character passes `follows`.
template <class Follows>
std::size_t FindFollowedBy(std::string_view text, std::string_view needle, std::size_t from, Follows follows) {
  if (from > text.size()) return std::string_view::npos;
  for (std::size_t at = text.find(needle, from); at != std::string_view::npos; at = text.find(needle, at + 1)) {
    const std::size_t next = at + needle.size();
    if (next < text.size() && follows(text[next])) return at;
  }
  return std::string_view::npos;
}

// The ">" that ends the tag whose text goes on at `from`, passing over quoted attribute
// values (they may hold a ">"); npos when the tag never ends or a "<" comes first.
std::size_t EndOfTag(std::string_view text, std::size_t from) {
  char quote = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    } else if (c == '<') {
      return std::string_view::npos;
    }
  }
  return std::string_view::npos;
}

// Where the markup that starts at text[at] (a "<" followed by "!" or "?") ends: after
// "-->", "]]>", "?>" or, for a declaration such as DOCTYPE, its ">"; npos when it never ends.
std::size_t EndOfSpecialMarkup(std::string_view text, std::size_t at) {
  const std::string_view rest = text.substr(at);
  std::string_view close = ">";
  if (rest.starts_with("<!--"))
    close = "-->";
  else if (rest.starts_with("<![CDATA["))
    close = "]]>";
  else if (rest.starts_with("<?"))
    close = "?>";
  const std::size_t found = text.find(close, at + 2);
  return found == std::string_view::npos ? found : found + close.size();
}

}  // namespace

std::size_t FindStartTag(std::string_view text, std::string_view name, std::size_t from) {
  const std::string needle = "<" + std::string(name);
  return FindFollowedBy(text, needle, from, [](char c) { return IsXmlSpace(c) || c == '/' || c == '>'; });
}

std::size_t FindEndTag(std::string_view text, std::string_view name, std::size_t from) {
  const std::string needle = "</" + std::string(name);
  return FindFollowedBy(text, needle, from, [](char c) { return IsXmlSpace(c) || c == '>'; });
}

std::optional<XmlElementSpan> FindElement(std::string_view text, std::string_view startName, std::string_view endName,
                                          std::size_t from) {
  const std::size_t start = FindStartTag(text, startName, from);
  if (start == std::string_view::npos) return std::nullopt;
  const std::size_t startTagEnd = EndOfTag(text, start + 1 + startName.size());
  if (startTagEnd == std::string_view::npos) return std::nullopt;
  if (text[startTagEnd - 1] == '/') return XmlElementSpan{start, startTagEnd + 1, startTagEnd + 1, startTagEnd + 1};
  const std::size_t close = FindEndTag(text, endName, startTagEnd + 1);
  if (close == std::string_view::npos) return std::nullopt;
  const std::size_t closeEnd = text.find('>', close + 2 + endName.size());
  if (closeEnd == std::string_view::npos) return std::nullopt;
  return XmlElementSpan{start, startTagEnd + 1, close, closeEnd + 1};
}

std::optional<XmlAttributeSpan> FindAttribute(std::string_view text, std::string_view name, std::size_t from) {
  const auto skipSpaces = [text](std::size_t i) {
    while (i < text.size() && IsXmlSpace(text[i])) ++i;
    return i;
  };
  for (std::size_t at = text.find(name, from); at != std::string_view::npos; at = text.find(name, at + 1)) {
    if (at == 0 || !IsXmlSpace(text[at - 1])) continue;
    std::size_t i = skipSpaces(at + name.size());
    if (i >= text.size() || text[i] != '=') continue;
    i = skipSpaces(i + 1);
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) continue;
    const std::size_t close = text.find(text[i], i + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return XmlAttributeSpan{at, i + 1, close - i - 1};
  }
  return std::nullopt;
}

bool DeclaresDefaultNamespace(std::string_view startTag) { return FindAttribute(startTag, "xmlns").has_value(); }

std::string FirstPrefixedElement(std::string_view text) {
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    const std::size_t next = at + 1;
    if (next < text.size() && (text[next] == '!' || text[next] == '?')) {
      at = EndOfSpecialMarkup(text, at);
      if (at == std::string_view::npos) return {};
      --at;
      continue;
    }
    const std::size_t nameStart = next < text.size() && text[next] == '/' ? next + 1 : next;
    std::size_t nameEnd = nameStart;
    while (nameEnd < text.size() && !IsXmlSpace(text[nameEnd]) && text[nameEnd] != '/' && text[nameEnd] != '>' &&
           text[nameEnd] != '<')
      ++nameEnd;
    const std::string_view name = text.substr(nameStart, nameEnd - nameStart);
    if (name.find(':') != std::string_view::npos) return std::string(name);
  }
  return {};
}

std::string ExtrairConteudoTag(std::string_view Texto, std::string_view Tag, bool ElementoInteiro, bool ComPrefixo,
                               bool IgnorarCaixa) {
  if (Tag.empty()) return {};
  // Ignoring case searches an upper-case copy, made once for both tries; upper-casing
  // never changes byte lengths, so its offsets cut the original text.
  const std::string folded = IgnorarCaixa ? UpperCase(Texto) : std::string();
  const std::string_view searched = IgnorarCaixa ? std::string_view(folded) : Texto;
  auto cut = [&](const std::string& tag) -> std::optional<std::string> {
    const auto found = FindElement(searched, IgnorarCaixa ? UpperCase(tag) : tag);
    if (!found) return std::nullopt;
    if (ElementoInteiro) return std::string(Texto.substr(found->start, found->end - found->start));
    return std::string(Texto.substr(found->contentStart, found->contentEnd - found->contentStart));
  };
  if (auto content = cut(std::string(Tag))) return *content;
  if (!ComPrefixo) return {};

  const std::size_t colon = Texto.find(":" + std::string(Tag));
  if (colon == std::string_view::npos || colon == 0) return {};
  const std::size_t lt = Texto.rfind('<', colon);
  const std::size_t prefixStart = lt == std::string_view::npos ? 0 : lt + 1;
  return cut(std::string(Texto.substr(prefixStart, colon - prefixStart)) + ":" + std::string(Tag)).value_or("");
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
