/*
 * Rewrites a test document into other spellings through plain string edits, with no XML library.
 * The two name forms copy the text in one pass and add something at each tag name. The forms for
 * markup, CDATA, line ends, quotes and references share another path: FindPlaces scans the
 * untouched text for offsets, the form turns some of them into Edit records, and Applied carries
 * these out. Every offset refers to the text as given until Applied runs. The random forms take
 * their draws from the caller's generator, so adding or reordering a draw changes what a seed
 * yields.
 */
#include "testsupport/xml_forms.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <vector>

#include "util/cp1252.h"
#include "util/strings.h"

namespace testsupport {

namespace {

// Whether the "<" at `at` starts a start or end tag (not a declaration, comment or CDATA).
bool StartsATag(const std::string& xml, std::size_t at) {
  return at + 1 < xml.size() && xml[at + 1] != '?' && xml[at + 1] != '!';
}

}  // namespace

std::string WithSpaceAfterNames(const std::string& xml, const std::string& afterName) {
  std::string out;
  std::size_t copied = 0;
  for (std::size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
    if (!StartsATag(xml, at)) continue;
    // The search starts two characters on, past the "/" of an end tag, which would otherwise count
    // as the end of an empty name. In "<a>" that position is already the ">", so one-letter names
    // work too.
    const std::size_t nameEnd = xml.find_first_of(" \t\r\n/>", at + 2);
    if (nameEnd == std::string::npos) break;
    out.append(xml, copied, nameEnd - copied).append(afterName);
    copied = nameEnd;
  }
  return out.append(xml, copied);
}

std::string WithPrefix(const std::string& xml, const std::string& prefix) {
  std::string out;
  std::size_t copied = 0;
  for (std::size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
    if (!StartsATag(xml, at)) continue;
    // The prefix goes behind the slash of an end tag: "</det>" becomes "</nfe:det>".
    const std::size_t nameStart = xml[at + 1] == '/' ? at + 2 : at + 1;
    out.append(xml, copied, nameStart - copied).append(prefix + ":");
    copied = nameStart;
  }
  // The "=" in the pattern keeps declarations that already bind a prefix, such as " xmlns:ds=", as
  // they are.
  return util::ReplaceAll(out.append(xml, copied), " xmlns=", " xmlns:" + prefix + "=");
}

std::string InUtf16le(std::string_view utf8) {
  std::string bytes = "\xFF\xFE";
  const auto unit = [&bytes](char32_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
  };
  // No increment here: NextCodePoint moves i past what it read.
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t code = util::NextCodePoint(utf8, i);
    if (code < 0x10000) {
      unit(code);
    } else {
      // Code points from U+10000 on need a surrogate pair: ten high bits in the first unit, ten
      // low bits in the second. U+1F600 leaves 0xF600, which gives 0xD83D and 0xDE00.
      unit(0xD800 + ((code - 0x10000) >> 10));
      unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
  }
  return bytes;
}

namespace {

constexpr std::size_t kNone = std::string::npos;
// How many places one variant changes.
constexpr std::size_t kPlaces = 8;

// Half-open range of byte offsets: start is included, end is not.
struct Span {
  std::size_t start;
  std::size_t end;
};

// Where a document may be changed: after each markup, the runs of text inside elements, and
// the attribute values with their opening quote.
struct Places {
  std::vector<std::size_t> afterMarkup;
  std::vector<Span> texts;
  // The quotes lie just outside each span, at start - 1 and at end; WithApostrophes relies on
  // this.
  std::vector<Span> values;
};

// One change: `length` characters at `at` replaced by `text`.
struct Edit {
  std::size_t at;
  std::size_t length;
  std::string text;
};

std::string Applied(std::string xml, std::vector<Edit> edits) {
  // Working from the back to the front keeps the offsets of the remaining edits valid, since a
  // replacement only shifts what follows it. Edits must not overlap, and no two may share an
  // offset, as their order would then be unspecified.
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at > b.at; });
  for (const Edit& edit : edits) xml.replace(edit.at, edit.length, edit.text);
  return xml;
}

// The end of the tag that starts at xml[at], one past its ">", with its attribute values.
std::size_t EndOfTag(const std::string& xml, std::size_t at, std::vector<Span>& values) {
  for (std::size_t i = at + 1; i < xml.size(); ++i) {
    if (xml[i] == '>') return i + 1;
    if (xml[i] != '"' && xml[i] != '\'') continue;
    const std::size_t close = xml.find(xml[i], i + 1);
    if (close == kNone) return kNone;
    values.push_back({i + 1, close});
    // Jumping to the closing quote keeps a ">" inside a value from ending the tag.
    i = close;
  }
  return kNone;
}

// Walks from one "<" to the next, keeping only the element depth. Comments, CDATA sections,
// instructions and declarations are stepped over whole, so tags written inside them count neither
// as places nor towards the depth. Markup that never closes ends the scan, and the places found so
// far are returned.
Places FindPlaces(const std::string& xml) {
  Places places;
  int depth = 0;
  std::size_t i = 0;
  while (i < xml.size()) {
    const std::size_t at = xml.find('<', i);
    const std::size_t textEnd = at == kNone ? xml.size() : at;
    // Runs of nothing but white space are left out, and so is text outside the root, where depth
    // is 0. An empty run fails the test as well, because the first other character is then at
    // textEnd or later.
    if (depth > 0 && xml.find_first_not_of(" \t\r\n", i) < textEnd) places.texts.push_back({i, textEnd});
    if (at == kNone) break;
    std::size_t end = kNone;
    if (xml.compare(at, 4, "<!--") == 0) {
      end = xml.find("-->", at + 4);
      if (end != kNone) end += 3;
    } else if (xml.compare(at, 9, "<![CDATA[") == 0) {
      end = xml.find("]]>", at + 9);
      if (end != kNone) end += 3;
    } else if (xml.compare(at, 2, "<?") == 0) {
      end = xml.find("?>", at + 2);
      if (end != kNone) end += 2;
    } else if (xml.compare(at, 2, "<!") == 0) {
      end = xml.find('>', at);
      if (end != kNone) end += 1;
    } else {
      end = EndOfTag(xml, at, places.values);
      // A self-closing tag, with "/" just before its ">", changes the depth in neither direction.
      if (end != kNone && xml[at + 1] == '/')
        --depth;
      else if (end != kNone && xml[end - 2] != '/')
        ++depth;
    }
    if (end == kNone) break;
    places.afterMarkup.push_back(end);
    i = end;
  }
  return places;
}

// Whether a text may be split before xml[at]: not inside a reference, not inside a UTF-8
// character.
bool Splittable(const std::string& xml, const Span& text, std::size_t at) {
  // UTF-8 continuation bytes have the form 10xxxxxx, so a split before one would cut a character
  // in two.
  if ((static_cast<unsigned char>(xml[at]) & 0xC0) == 0x80) return false;
  // The search begins before xml[at], so splitting right in front of an "&" is allowed. In
  // "a&amp;b" offsets 2 to 5 are refused, because the ";" at 5 is not yet behind them; offset 6 is
  // accepted.
  const std::size_t amp = xml.rfind('&', at - 1);
  return amp == kNone || amp < text.start || xml.find(';', amp) < at;
}

// Up to kPlaces items drawn from `items`.
template <class T>
std::vector<T> Drawn(std::vector<T> items, std::mt19937& random) {
  // The vector came by value, so the caller's list keeps its order.
  std::shuffle(items.begin(), items.end(), random);
  if (items.size() > kPlaces) items.resize(kPlaces);
  return items;
}

// A uniform draw from 0 to n - 1. n must not be 0, since n - 1 would wrap around to the largest
// size; callers check for empty ranges first.
std::size_t Below(std::size_t n, std::mt19937& random) {
  return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
}

// A place inside one of the texts where it may be split; kNone when the text has none.
std::size_t SplitPoint(const std::string& xml, const Span& text, std::mt19937& random) {
  // At most eight random tries, so kNone can also come back for a text that has a split point;
  // callers then skip that text. For a text at 10 to 13 the tries fall on 11 or 12, never on its
  // start, and a text of one byte gets no try.
  for (int attempt = 0; attempt < 8 && text.end - text.start > 1; ++attempt) {
    const std::size_t at = text.start + 1 + Below(text.end - text.start - 1, random);
    if (Splittable(xml, text, at)) return at;
  }
  return kNone;
}

// `markups` inserted after markups and inside texts.
std::string WithInsertions(const std::string& xml, std::mt19937& random, const std::vector<std::string>& markups) {
  const Places places = FindPlaces(xml);
  std::vector<Edit> edits;
  for (const std::size_t at : Drawn(places.afterMarkup, random))
    edits.push_back({at, 0, markups[Below(markups.size(), random)]});
  for (const Span& text : Drawn(places.texts, random))
    if (const std::size_t at = SplitPoint(xml, text, random); at != kNone)
      edits.push_back({at, 0, markups[Below(markups.size(), random)]});
  return Applied(xml, edits);
}

// The code point of the UTF-8 character at xml[at] and its length.
std::pair<char32_t, std::size_t> CodePointAt(const std::string& xml, std::size_t at) {
  const auto lead = static_cast<unsigned char>(xml[at]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // Keeps the payload bits of the lead byte; the loop adds six bits for each following byte. C3 A3
  // gives 3, then 3 * 64 + 0x23 = 0xE3. The offset must be on the first byte of a character.
  char32_t cp = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
  for (std::size_t k = 1; k < length && at + k < xml.size(); ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(xml[at + k]) & 0x3F);
  return {cp, length};
}

}  // namespace

std::string WithComments(const std::string& xml, std::mt19937& random) {
  return WithInsertions(xml, random, {std::begin(kInsertedComments), std::end(kInsertedComments)});
}

std::string WithInstructions(const std::string& xml, std::mt19937& random) {
  return WithInsertions(xml, random, {std::begin(kInsertedInstructions), std::end(kInsertedInstructions)});
}

std::string WithMarkupEverywhere(const std::string& xml, std::string_view markup) {
  const Places places = FindPlaces(xml);
  std::vector<Edit> edits;
  // Before the root: the start of a text without a declaration (after a declaration is a
  // place after markup).
  if (!xml.starts_with("<?xml")) edits.push_back({0, 0, std::string(markup)});
  for (const std::size_t at : places.afterMarkup) edits.push_back({at, 0, std::string(markup)});
  // Starts one byte in, because the start of a text already is a place after markup. The first
  // splittable offset is enough.
  for (const Span& text : places.texts)
    for (std::size_t at = text.start + 1; at < text.end; ++at)
      if (Splittable(xml, text, at)) {
        edits.push_back({at, 0, std::string(markup)});
        break;
      }
  return Applied(xml, edits);
}

std::string WithCData(const std::string& xml, std::mt19937& random) {
  std::vector<Edit> edits;
  for (const Span& text : Drawn(FindPlaces(xml).texts, random)) {
    const std::size_t start = Below(2, random) == 0 ? text.start : SplitPoint(xml, text, random);
    // References are not expanded inside CDATA, so a piece may not begin with one. This also
    // guarantees that the piece below has at least one byte.
    if (start == kNone || xml[start] == '&') continue;
    std::size_t end = std::min(xml.find('&', start), text.end);
    // The cut falls between start + 1 and end; when it equals end, or would split a character, the
    // piece keeps its full length. Well-formed text holds no raw "]]>", so the piece cannot close
    // its section early.
    if (const std::size_t cut = start + 1 + Below(end - start, random); cut < end && Splittable(xml, text, cut))
      end = cut;
    edits.push_back({start, end - start, "<![CDATA[" + xml.substr(start, end - start) + "]]>"});
  }
  return Applied(xml, edits);
}

std::string WithLineEnds(const std::string& xml, std::mt19937& random) {
  const char* lineEnds[] = {"\n", "\r\n", "\r"};
  std::vector<Edit> edits;
  for (const std::size_t at : Drawn(FindPlaces(xml).afterMarkup, random))
    edits.push_back({at, 0, lineEnds[Below(3, random)]});
  return Applied(xml, edits);
}

std::string WithApostrophes(const std::string& xml, std::mt19937& random) {
  std::vector<Edit> edits;
  for (const Span& value : Drawn(FindPlaces(xml).values, random)) {
    // A value that holds an apostrophe must keep its double quotes, or it would end too soon.
    if (xml[value.start - 1] != '"' || xml.substr(value.start, value.end - value.start).find('\'') != kNone) continue;
    edits.push_back({value.start - 1, 1, "'"});
    edits.push_back({value.end, 1, "'"});
  }
  return Applied(xml, edits);
}

std::string WithReferences(const std::string& xml, std::mt19937& random) {
  const Places places = FindPlaces(xml);
  std::vector<Span> spans = places.texts;
  spans.insert(spans.end(), places.values.begin(), places.values.end());
  std::vector<Edit> edits;
  for (const Span& span : Drawn(spans, random)) {
    for (int attempt = 0; attempt < 8 && span.end > span.start; ++attempt) {
      const std::size_t at = span.start + Below(span.end - span.start, random);
      const auto byte = static_cast<unsigned char>(xml[at]);
      const bool letter = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
      // Takes only ASCII letters and the lead bytes of longer characters. Splittable also turns
      // down letters that belong to a reference, such as the "amp" of "&amp;".
      if ((!letter && byte < 0xC0) || !Splittable(xml, span, at)) continue;
      const auto [cp, length] = CodePointAt(xml, at);
      char reference[16];
      // The letter A comes out as "&#65;" or "&#x41;".
      std::snprintf(reference, sizeof reference, Below(2, random) == 0 ? "&#%u;" : "&#x%X;", static_cast<unsigned>(cp));
      edits.push_back({at, length, reference});
      break;
    }
  }
  return Applied(xml, edits);
}

}  // namespace testsupport
