/*
 * Builds the XML pieces that the services' answers share: status with its text, root start tag and
 * local moment. Status texts pass through one filter that makes them fit the schema, after any
 * placeholders are filled in.
 */
#include "standins/sefaz/service_context.h"

#include "standins/sefaz/status_codes.h"
#include "util/strings.h"

namespace sefaz_standin {
namespace {

const std::string kKeyPlaceholder(44, '9');
const std::string kReceiptPlaceholder(15, '9');
constexpr std::size_t kMaxMotive = 255;

// The status text as the answer's schema takes it: characters of Latin-1 only (the
// typographic quotes and dashes of some texts become their plain forms, anything else
// "?") and at most 255 of them.
std::string MotiveText(std::string_view text) {
  std::string out;
  std::size_t count = 0;
  // Counts characters, not bytes, so the cut never splits a UTF-8 sequence.
  for (std::size_t i = 0; i < text.size() && count < kMaxMotive; ++count) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::string_view character = text.substr(i, length);
    i += length;
    // Two-byte sequences led by up to 0xC3 end at U+00FF, the last of Latin-1: "ç" (C3 A7) stays,
    // while "€" (E2 82 AC) becomes "?".
    if (length == 1 || (length == 2 && lead <= 0xC3))
      out += character;
    else if (character == "\u201C" || character == "\u201D")
      out += '"';
    else if (character == "\u2018" || character == "\u2019")
      out += '\'';
    else if (character == "\u2013" || character == "\u2014")
      out += '-';
    else
      out += '?';
  }
  return out;
}

}  // namespace

std::string SefazOptions::SchemaFolder() { return SEFAZ_SCHEMA_FOLDER; }

std::string ServiceContext::Status(int cStat) {
  return xml::Element("cStat", std::to_string(cStat)) + xml::Element("xMotivo", MotiveText(StatusText(cStat)));
}

std::string ServiceContext::Status(int cStat, std::string_view key, std::string_view nRec) {
  // The key must be replaced first: its 44 nines contain runs of 15, which the receipt's
  // replacement would otherwise break up.
  std::string text = util::ReplaceAll(StatusText(cStat), kKeyPlaceholder, key);
  text = util::ReplaceAll(text, kReceiptPlaceholder, nRec);
  return xml::Element("cStat", std::to_string(cStat)) + xml::Element("xMotivo", MotiveText(text));
}

// The caller must append the matching end tag.
std::string ServiceContext::Open(std::string_view root, std::string_view versao) {
  return "<" + std::string(root) + " xmlns=\"" + std::string(xml::kNfeNamespace) + "\" versao=\"" +
         std::string(versao) + "\">";
}

std::string ServiceContext::Moment(EpochSeconds moment) const {
  return FormatDateTime(moment, StateUtcOffsetMinutes(options.cUF));
}

}  // namespace sefaz_standin
