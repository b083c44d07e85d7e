#include "util/xml_tag.h"

#include <optional>

#include "util/strings.h"

namespace util {

namespace {

struct Range {
  std::size_t offset;
  std::size_t length;
};

// First `needle` at or after `from` whose next character is one of `delimiters`.
std::size_t FindFollowedBy(std::string_view text, std::string_view needle, std::size_t from,
                           std::string_view delimiters) {
  for (std::size_t at = text.find(needle, from); at != std::string_view::npos; at = text.find(needle, at + 1)) {
    const std::size_t next = at + needle.size();
    if (next < text.size() && delimiters.find(text[next]) != std::string_view::npos) return at;
  }
  return std::string_view::npos;
}

std::optional<Range> FindElement(std::string_view text, std::string_view tag, bool elementoInteiro) {
  const std::string open = "<" + std::string(tag);
  const std::string close = "</" + std::string(tag);
  const std::size_t start = FindFollowedBy(text, open, 0, " >");
  if (start == std::string_view::npos) return std::nullopt;
  if (elementoInteiro) {
    const std::size_t end = FindFollowedBy(text, close, start + open.size(), " >");
    if (end == std::string_view::npos) return std::nullopt;
    const std::size_t last = text.find('>', end + close.size());
    if (last == std::string_view::npos) return std::nullopt;
    return Range{start, last + 1 - start};
  }
  const std::size_t startTagEnd = text.find('>', start);
  if (startTagEnd == std::string_view::npos) return std::nullopt;
  const std::size_t end = text.find(close + ">", startTagEnd + 1);
  if (end == std::string_view::npos) return std::nullopt;
  return Range{startTagEnd + 1, end - startTagEnd - 1};
}

}  // namespace

std::string ExtrairConteudoTag(std::string_view Texto, std::string_view Tag, bool ElementoInteiro, bool ComPrefixo,
                               bool IgnorarCaixa) {
  if (Tag.empty()) return {};
  // Ignoring case searches an upper-case copy, made once for both tries; upper-casing
  // never changes byte lengths, so its offsets cut the original text.
  const std::string folded = IgnorarCaixa ? UpperCase(Texto) : std::string();
  const std::string_view searched = IgnorarCaixa ? std::string_view(folded) : Texto;
  auto cut = [&](const std::string& tag) -> std::optional<std::string> {
    const auto found = FindElement(searched, IgnorarCaixa ? UpperCase(tag) : tag, ElementoInteiro);
    if (!found) return std::nullopt;
    return std::string(Texto.substr(found->offset, found->length));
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
